#pragma once

#include <cstdint>

#include "engine/signal/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {

/// How far a scroll view lets its content go.
enum class MovementType : uint8_t {
    /// Anywhere: for carousels that place their own items.
    Unrestricted,
    /// Never past the viewport's edges (content smaller than the viewport stays put).
    Clamped,
};

/// A scroll view: a viewport (this element unless another is set) showing a larger content
/// element that the player drags along the enabled axes. Released with speed, the content
/// glides on and slows down (inertia). The view reports every move of its content, and passes
/// the drags it handles on to other components (a snapping carousel) through its signals.
/// Content is clipped to the viewport only if the viewport carries a `RectMask`.
class ScrollRect : public Engine::Component, public IDragHandler {
public:
    RectTransform* Content = nullptr;
    /// The visible window; none means this element.
    RectTransform* Viewport = nullptr;
    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Clamped;
    bool Inertia = true;
    /// Share of the speed kept after one second of free gliding.
    float DecelerationRate = 0.135f;
    /// Speeds below this (units per second) stop the glide.
    float StopSpeed = 1.0f;

    /// Raised with the normalized position after any frame in which the content moved.
    Engine::Signal<Engine::Vec2> OnValueChanged;
    /// The drags this view took, passed on after the view has moved its content.
    Engine::Signal<const PointerEvent&> OnDragBegan;
    Engine::Signal<const PointerEvent&> OnDragged;
    Engine::Signal<const PointerEvent&> OnDragEnded;

    /// The content's gliding speed in its parent's units per second.
    Engine::Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Engine::Vec2 velocity) { _velocity = velocity; }
    /// Stops any glide at once.
    void StopMovement() { _velocity = Engine::Vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    /// Where the content stands in its range along each axis: 0 shows its left (bottom)
    /// edge, 1 its right (top) edge; 0 when the content does not exceed the viewport.
    Engine::Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Engine::Vec2 position);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Rect view;
        Rect content;
    };
    const RectTransform* ViewportRect() const;
    Bounds CurrentBounds() const;
    Engine::Vec2 ParentScale() const;
    /// Moves the content back inside its range; true on the axes that it had left.
    glm::bvec2 Clamp();
    bool Moves(int axis) const { return axis == 0 ? Horizontal : Vertical; }
    void Glide(float dt);

    Engine::Vec2 _velocity{0.0f};
    Engine::Vec2 _pointerStart{0.0f};
    Engine::Vec2 _contentStart{0.0f};
    Engine::Vec2 _previousPosition{0.0f};
    const RectTransform* _previousContent = nullptr;
    bool _dragging = false;
};

}  // namespace Tesk::UI
