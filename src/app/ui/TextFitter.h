#pragma once

#include <string>
#include <unordered_map>

#include "core/signal/Signal.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {
class Text;
}

namespace Tesk::App {

/// Keeps every shown text inside its box, in whatever language it is: a text that does not fit
/// its own lines at the size its screen gave it first shrinks on them, down to the caption
/// size, then wraps at the largest size from the given one that fits. A run-long component: each
/// frame, before the frame is drawn, it looks again at the texts whose string, box or size changed.
class TextFitter : public Engine::Component {
public:
    /// Whether `text` at its size fits a box of `box`: no line wider than the box, and no more
    /// height than the box unless it takes only its own lines (a one-line label may stand in a
    /// box a little lower than its line).
    static bool Fits(const UI::Text& text, Engine::Vec2 box);
    /// Sets the size `text` is shown at, from the size `designed` its screen gave it.
    static void Fit(UI::Text& text, float designed);

    /// Fits every text active now whose string, box or size changed since it was last fitted.
    void FitChanged();

protected:
    void Awake() override;
    void LateUpdate() override { FitChanged(); }

private:
    struct Seen {
        std::string String;
        Engine::Vec2 Box{0.0f};
        float Designed = 0.0f;
        float Shown = 0.0f;
    };
    std::unordered_map<const UI::Text*, Seen> _seen;
    Connection _sceneChanged;
};

}  // namespace Tesk::App
