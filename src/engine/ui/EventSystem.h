#pragma once

#include <cstdint>
#include <map>

#include "core/signal/Signal.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

class Button;
class Graphic;

/// A pointer's part in a press or a drag, in canvas coordinates, and where it is in the
/// receiving widget's own space (its rectangle's units, relative to its pivot, rotation and
/// scale undone).
struct PointerEvent {
    int32_t PointerId = 0;
    Engine::Vec2 Position{0.0f};
    Engine::Vec2 PressPosition{0.0f};
    Engine::Vec2 Delta{0.0f};
    Engine::Vec2 LocalPosition{0.0f};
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

/// Implemented by widgets that follow a finger from the moment it touches them until it
/// lifts, with no drag threshold: a scratch cover painted by a finger, a knob.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// Every frame the finger moved, wherever it is now.
    virtual void OnPointerMove(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

/// Turns touches into UI events each frame: a touch that begins over an element presses it
/// (the nearest `IPointerHandler` above gets down, moves and up; the nearest button is held and
/// becomes the selected object), moving beyond `DragThreshold` turns it into a drag for the
/// nearest drag handler above the element, and lifting it over the pressed button (without a
/// drag) clicks it. The element hit is the last-drawn raycast target under the pointer (layers
/// by sorting order), so overlays shield what is behind them. One per scene, on any object.
class EventSystem : public Engine::Component {
public:
    float DragThreshold = 10.0f;

    /// The topmost raycast target under `point` in the loaded scenes, if any.
    Graphic* Raycast(Engine::Vec2 point) const;
    /// The button last pressed (the selected one), while it lives; none at first.
    Button* CurrentSelected() const;
    Engine::GameObject* CurrentSelectedGameObject() const;
    void SetSelected(Button* button);
    /// Raised when a finger goes down on a button that takes presses (its press sound).
    Signal<Button&> ButtonDown;

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Press {
        PointerEvent event;
        Button* button = nullptr;
        IDragHandler* dragHandler = nullptr;
        IPointerClickHandler* clickHandler = nullptr;
        IPointerHandler* pointerHandler = nullptr;
        std::weak_ptr<const void> buttonLife;
        std::weak_ptr<const void> dragLife;
        std::weak_ptr<const void> clickLife;
        std::weak_ptr<const void> pointerLife;
        bool dragging = false;
        bool held = false;
    };
    void Begin(int32_t id, Engine::Vec2 position);
    void Move(Press& press, Engine::Vec2 position);
    void End(Press& press, Engine::Vec2 position);
    void Hold(Press& press, bool held);
    void SendPointer(Press& press, void (IPointerHandler::*call)(const PointerEvent&));

    std::map<int32_t, Press> _presses;
    Button* _selected = nullptr;
    std::weak_ptr<const void> _selectedLife;
};

}  // namespace Tesk::UI
