#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace Tesk::UI {
namespace {

using Engine::Vec2;

const RectTransform* ParentRect(const RectTransform& rect) {
    const Engine::GameObject* parent = rect.GetGameObject().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

// A canvas rectangle in the units of a mapped space.
Rect Into(const RectTransform::Mapping& space, const Rect& canvas) {
    const Vec2 scale = glm::max(glm::abs(space.Scale), Vec2(1e-6f)) * glm::sign(space.Scale);
    Rect r{(canvas.Position - space.Offset) / scale, canvas.Size / scale};
    for (int axis = 0; axis < 2; ++axis) {
        if (r.Size[axis] < 0.0f) {
            r.Position[axis] += r.Size[axis];
            r.Size[axis] = -r.Size[axis];
        }
    }
    return r;
}

}  // namespace

const RectTransform* ScrollRect::ViewportRect() const {
    return Viewport != nullptr ? Viewport : GetGameObject().GetComponent<RectTransform>();
}

Vec2 ScrollRect::ParentScale() const {
    const RectTransform* parent = Content != nullptr ? ParentRect(*Content) : nullptr;
    return parent != nullptr ? parent->ToCanvas().Scale : Vec2(1.0f);
}

// Both rectangles in the content's parent space, where its anchored position lives.
ScrollRect::Bounds ScrollRect::CurrentBounds() const {
    const RectTransform* parent = ParentRect(*Content);
    const RectTransform::Mapping space =
        parent != nullptr ? parent->ToCanvas() : RectTransform::Mapping{};
    const RectTransform* view = ViewportRect();
    const Rect viewCanvas = view != nullptr ? view->CanvasRect() : Content->CanvasRect();
    return {Into(space, viewCanvas), Into(space, Content->CanvasRect())};
}

glm::bvec2 ScrollRect::Clamp() {
    glm::bvec2 clamped(false);
    if (Content == nullptr || Movement != MovementType::Clamped) {
        return clamped;
    }
    const Bounds b = CurrentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float contentMin = b.content.Position[axis];
        const float spare = b.view.Size[axis] - b.content.Size[axis];
        float target = 0.0f;
        if (spare >= 0.0f) {
            target = b.view.Position[axis] + spare * Content->Pivot[axis];
        } else {
            target = std::clamp(contentMin, b.view.Position[axis] + spare, b.view.Position[axis]);
        }
        if (std::abs(target - contentMin) > 1e-4f) {
            Content->AnchoredPosition[axis] += target - contentMin;
            clamped[axis] = true;
        }
    }
    return clamped;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Vec2 n(0.0f);
    if (Content == nullptr) {
        return n;
    }
    const Bounds b = CurrentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = b.content.Size[axis] - b.view.Size[axis];
        if (range > 0.0f) {
            n[axis] = (b.view.Position[axis] - b.content.Position[axis]) / range;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    if (Content == nullptr) {
        return;
    }
    const Bounds b = CurrentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = b.content.Size[axis] - b.view.Size[axis];
        if (range > 0.0f) {
            const float target = b.view.Position[axis] - position[axis] * range;
            Content->AnchoredPosition[axis] += target - b.content.Position[axis];
        }
    }
    _velocity = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    _dragging = true;
    _velocity = Vec2(0.0f);
    // From where the finger went down, so the content stays under it past the threshold.
    _pointerStart = event.PressPosition;
    _contentStart = Content != nullptr ? Content->AnchoredPosition : Vec2(0.0f);
    OnDragBegan.Emit(event);
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!_dragging || !IsActiveAndEnabled()) {
        return;
    }
    if (Content != nullptr) {
        const Vec2 delta = (event.Position - _pointerStart) / ParentScale();
        for (int axis = 0; axis < 2; ++axis) {
            if (Moves(axis)) {
                Content->AnchoredPosition[axis] = _contentStart[axis] + delta[axis];
            }
        }
        Clamp();
    }
    OnDragged.Emit(event);
}

void ScrollRect::OnEndDrag(const PointerEvent& event) {
    if (!_dragging) {
        return;
    }
    _dragging = false;
    OnDragEnded.Emit(event);
}

void ScrollRect::OnEnable() {
    _previousContent = Content;
    _previousPosition = Content != nullptr ? Content->AnchoredPosition : Vec2(0.0f);
}

void ScrollRect::Glide(float dt) {
    const bool moving = _velocity != Vec2(0.0f);
    if (!moving) {
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (Moves(axis)) {
            Content->AnchoredPosition[axis] += _velocity[axis] * dt;
        } else {
            _velocity[axis] = 0.0f;
        }
    }
    _velocity *= std::pow(DecelerationRate, dt);
    const glm::bvec2 clamped = Clamp();
    for (int axis = 0; axis < 2; ++axis) {
        if (clamped[axis] || std::abs(_velocity[axis]) < StopSpeed) {
            _velocity[axis] = 0.0f;
        }
    }
}

void ScrollRect::LateUpdate() {
    if (Content == nullptr || Content != _previousContent) {
        OnEnable();
        return;
    }
    const float dt = GetEngine().GetTime().UnscaledDeltaTime();
    if (!Inertia) {
        _velocity = Vec2(0.0f);
    } else if (_dragging && dt > 0.0f) {
        // Smoothed, so one jerky frame at the end of a swipe does not decide the fling.
        const Vec2 frameVelocity = (Content->AnchoredPosition - _previousPosition) / dt;
        _velocity = glm::mix(_velocity, frameVelocity, std::min(dt * 10.0f, 1.0f));
    } else if (!_dragging && dt > 0.0f) {
        Glide(dt);
    }
    if (Content->AnchoredPosition != _previousPosition) {
        _previousPosition = Content->AnchoredPosition;
        OnValueChanged.Emit(NormalizedPosition());
        // A glide is the player's own motion: never at the rate of ambient animations.
        GetEngine().RequestFrame();
    }
}

}  // namespace Tesk::UI
