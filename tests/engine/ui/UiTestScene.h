#pragma once

#include <string>

#include "engine/harness/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI::Testing {

/// A canvas with an event system, for widget tests that go through touches.
inline Engine::GameObject& MakeCanvas(Engine::Harness& h) {
    Engine::World& world = h.GetWorld();
    world.CreateObject("EventSystem").AddComponent<EventSystem>();
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    return canvas;
}

/// An element of `size` centred at `position` (from its parent's centre), optionally with a
/// plain image that catches touches.
inline RectTransform& MakeElement(Engine::Harness& h, const std::string& name,
                                  Engine::GameObject& parent, Engine::Vec2 size,
                                  Engine::Vec2 position = Engine::Vec2(0.0f), bool raycast = true) {
    Engine::GameObject& object = h.GetWorld().CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SizeDelta = size;
    rect.AnchoredPosition = position;
    if (raycast) {
        object.AddComponent<Image>();
    }
    return rect;
}

}  // namespace Tesk::UI::Testing
