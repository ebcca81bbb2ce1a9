#pragma once

#include <cstdint>
#include <map>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

class Button;
class Graphic;

/// A pointer's part in a press or a drag, in canvas coordinates.
struct PointerEvent {
    int32_t PointerId = 0;
    Engine::Vec2 Position{0.0f};
    Engine::Vec2 PressPosition{0.0f};
    Engine::Vec2 Delta{0.0f};
};

/// Implemented by components that follow drags that start over them (carousels, sliders).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

/// Implemented by widgets that react to a tap on them (toggles, text fields, a slider's track).
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// Turns touches into UI events each frame: a touch that begins over an element presses it,
/// moving beyond `DragThreshold` turns it into a drag for the nearest drag handler above the
/// element, and lifting it over the pressed button (without a drag) clicks it. The element
/// hit is the last-drawn raycast target under the pointer, so overlays shield what is
/// behind them. One per scene, on any object.
class EventSystem : public Engine::Component {
public:
    float DragThreshold = 10.0f;

    /// The topmost raycast target under `point` in the loaded scenes, if any.
    Graphic* Raycast(Engine::Vec2 point) const;

protected:
    void Update() override;

private:
    struct Press {
        PointerEvent event;
        Button* button = nullptr;
        IDragHandler* dragHandler = nullptr;
        IPointerClickHandler* clickHandler = nullptr;
        std::weak_ptr<const void> buttonLife;
        std::weak_ptr<const void> dragLife;
        std::weak_ptr<const void> clickLife;
        bool dragging = false;
    };
    void Begin(int32_t id, Engine::Vec2 position);
    void Move(Press& press, Engine::Vec2 position);
    void End(Press& press, Engine::Vec2 position);

    std::map<int32_t, Press> _presses;
};

}  // namespace Tesk::UI
