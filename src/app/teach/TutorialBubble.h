#pragma once

#include <string_view>

#include "app/ui/Popup.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"

namespace Tesk::App {

/// The tutorial's speech bubble: a card with one short text, entering and leaving as popups
/// do, either at its own place near the top of the screen or in the middle.
class TutorialBubble : public Popup {
public:
    static constexpr Engine::Vec2 kSize{960.0f, 330.0f};

    using Popup::Popup;

    /// Sets the text and opens the bubble.
    void Show(std::string_view text);
    void MoveToInitPos();
    void MoveToMiddle();

    /// Takes its current place as its own place.
    void RememberInitPos();

private:
    Engine::Vec2 _initPos{0.0f};
};

/// Builds the bubble (hidden) on the tutorial's layer, its own place `top` units below the
/// canvas's top edge.
TutorialBubble& BuildTutorialBubble(Engine::World& world, Engine::GameObject& layer, float top);

}  // namespace Tesk::App
