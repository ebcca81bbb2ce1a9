#pragma once

#include <string_view>
#include <vector>

#include "app/ui/Popup.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"

namespace Tesk::App {

/// The tutorial's speech bubble: a card with one short text, entering and leaving as popups
/// do, wherever the lesson puts it (its own place near the top of the screen, the middle, or
/// out of the way of what the step lights).
class TutorialBubble : public Popup {
public:
    static constexpr Engine::Vec2 kSize{960.0f, 330.0f};
    /// The least room kept between the bubble and what it must not cover, and the canvas edge.
    static constexpr float kClearance = 28.0f;

    using Popup::Popup;

    /// Sets the text and opens the bubble.
    void Show(std::string_view text);
    /// Stands the bubble's centre at `centre` (canvas units).
    void MoveTo(Engine::Vec2 centre);
    /// Its own place's centre on a canvas of `canvas` units.
    Engine::Vec2 OwnCentre(Engine::Vec2 canvas) const;
    /// Its canvas rectangle.
    Engine::Rect CanvasRect() const;

    /// Takes `top`, the room between its upper edge and the canvas's, as its own place.
    void SetOwnTop(float top) { _top = top; }

private:
    float _top = 0.0f;
};

/// Where a bubble of `size` stands on a canvas of `canvas` units, centred across: clear (by
/// `TutorialBubble::kClearance`) of every rectangle of `keepClear` where the canvas has room,
/// else where it covers the least of them; among equals, covering the least of `rather`, and
/// then nearest to `preferred` (a centre).
Engine::Vec2 PlaceBubble(Engine::Vec2 canvas, Engine::Vec2 size, Engine::Vec2 preferred,
                         const std::vector<Engine::Rect>& keepClear,
                         const std::vector<Engine::Rect>& rather = {});

/// Builds the bubble (hidden) on the tutorial's layer, its own place `top` units below the
/// canvas's top edge.
TutorialBubble& BuildTutorialBubble(Engine::World& world, Engine::GameObject& layer, float top);

}  // namespace Tesk::App
