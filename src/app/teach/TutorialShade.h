#pragma once

#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace Tesk::App {

/// The tutorial's dimmer: a shade that is also drawn with its holes left open, so what the
/// lesson points at shows at full light and takes the taps, while the rest of the screen is
/// dimmed and deaf. Each hole is a rounded rectangle in the shape of what it lights.
class TutorialShade : public UI::Shade {
public:
    /// One hole: a canvas rectangle whose corners are rounded by `Radius` canvas units.
    struct Cutout {
        Engine::Rect Area;
        float Radius = 0.0f;
    };

    /// The pictures that darken a hole's corners outside their arcs, stretched to its radius:
    /// top left, top right, bottom left, bottom right.
    static constexpr std::array<const char*, 4> kCornerArt{
        "teach/cutout_top_left", "teach/cutout_top_right", "teach/cutout_bottom_left",
        "teach/cutout_bottom_right"};

    /// Replaces the holes; taps pass through their rectangles.
    void SetCutouts(std::vector<Cutout> cutouts);
    const std::vector<Cutout>& Cutouts() const { return _cutouts; }

    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;

private:
    std::vector<Cutout> _cutouts;
};

}  // namespace Tesk::App
