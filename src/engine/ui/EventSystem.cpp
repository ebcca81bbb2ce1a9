#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {
namespace {

using Engine::GameObject;

// Finds the last-drawn raycast target under a point: the same walk as drawing, so what
// takes a touch is what the player sees there.
class RaycastVisitor : public CanvasVisitor {
public:
    explicit RaycastVisitor(Engine::Vec2 point) : _point(point) {}

    Graphic* Hit() const { return _hit; }

    void BeginLayer(int32_t order) override {
        _layers.push_back({_layer, std::move(_clips)});
        _clips.clear();
        _layer = order;
    }
    void EndLayer() override {
        _layer = _layers.back().first;
        _clips = std::move(_layers.back().second);
        _layers.pop_back();
    }
    void PushClip(const Rect& rect) override {
        _clips.push_back(_clips.empty() ? rect : Intersect(_clips.back(), rect));
    }
    void PopClip() override { _clips.pop_back(); }
    void Element(const GameObject& /*object*/, const ElementState& state,
                 std::span<Engine::Component* const> drawables) override {
        ++_sequence;
        if (!state.BlocksRaycasts || (!_clips.empty() && !_clips.back().Contains(_point))) {
            return;
        }
        for (Engine::Component* c : drawables) {
            if (c->GetCanvasRole() != Engine::CanvasRole::Graphic) {
                continue;
            }
            auto* graphic = static_cast<Graphic*>(c);
            if (!graphic->RaycastTarget) {
                continue;
            }
            const auto inverse = Engine::Affine2::FromMatrix(state.Model).Inverse();
            if (!inverse) {
                continue;
            }
            const Engine::Vec2 local = inverse->Apply(_point);
            if (!state.Local.Contains(local) || !graphic->IsRaycastLocationValid(local)) {
                continue;
            }
            // Layers draw by sorting order, equal ones in walk order.
            if (_hit == nullptr || _layer > _hitLayer ||
                (_layer == _hitLayer && _sequence >= _hitSequence)) {
                _hit = graphic;
                _hitLayer = _layer;
                _hitSequence = _sequence;
            }
        }
    }

private:
    Engine::Vec2 _point;
    Graphic* _hit = nullptr;
    int32_t _hitLayer = 0;
    int64_t _hitSequence = 0;
    int32_t _layer = 0;
    int64_t _sequence = 0;
    std::vector<Rect> _clips;
    std::vector<std::pair<int32_t, std::vector<Rect>>> _layers;
};

// The nearest component of type T at or above `object`, unless a button comes first when
// `buttonsShield` is set.
template <typename T>
T* FindAbove(GameObject* object, std::weak_ptr<const void>& life, bool buttonsShield) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        T* found = nullptr;
        o->ForEachComponent([&](Engine::Component& c) {
            if (found == nullptr) {
                if (auto* t = dynamic_cast<T*>(&c)) {
                    found = t;
                    life = c.Lifetime();
                }
            }
        });
        if (found != nullptr) {
            return found;
        }
        if (buttonsShield && o->GetComponent<Button>() != nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

template <typename T>
bool Alive(const std::weak_ptr<const void>& life, T* component) {
    return component != nullptr && !life.expired() &&
           !dynamic_cast<const Engine::Component*>(component)->IsDestroyed();
}

Engine::Vec2 LocalOf(const IPointerHandler* handler, Engine::Vec2 canvasPoint) {
    const auto* component = dynamic_cast<const Engine::Component*>(handler);
    if (component == nullptr) {
        return canvasPoint;
    }
    if (const auto* rect = component->GetGameObject().GetComponent<RectTransform>()) {
        return rect->CanvasToLocal(canvasPoint).value_or(Engine::Vec2(0.0f));
    }
    return canvasPoint;
}

}  // namespace

Graphic* EventSystem::Raycast(Engine::Vec2 point) const {
    RaycastVisitor visitor(point);
    WalkCanvas(GetWorld(), visitor);
    return visitor.Hit();
}

Button* EventSystem::CurrentSelected() const {
    return Alive(_selectedLife, _selected) ? _selected : nullptr;
}

Engine::GameObject* EventSystem::CurrentSelectedGameObject() const {
    Button* b = CurrentSelected();
    return b != nullptr ? &b->GetGameObject() : nullptr;
}

void EventSystem::SetSelected(Button* button) {
    _selected = button;
    _selectedLife = button != nullptr ? button->Lifetime() : std::weak_ptr<const void>{};
}

void EventSystem::Hold(Press& press, bool held) {
    if (press.held == held || !Alive(press.buttonLife, press.button)) {
        return;
    }
    press.held = held;
    press.button->SetHeld(held);
}

void EventSystem::SendPointer(Press& press, void (IPointerHandler::*call)(const PointerEvent&)) {
    if (!Alive(press.pointerLife, press.pointerHandler)) {
        return;
    }
    press.event.LocalPosition = LocalOf(press.pointerHandler, press.event.Position);
    (press.pointerHandler->*call)(press.event);
}

void EventSystem::Begin(int32_t id, Engine::Vec2 position) {
    Press& press = _presses[id] = Press{};
    press.event = {id, position, position, Engine::Vec2(0.0f), Engine::Vec2(0.0f)};
    Graphic* hit = Raycast(position);
    if (hit == nullptr) {
        return;
    }
    GameObject* object = &hit->GetGameObject();
    press.button = object->GetComponentInParent<Button>();
    if (press.button != nullptr) {
        press.buttonLife = press.button->Lifetime();
        if (press.button->IsPressable()) {
            SetSelected(press.button);
            Hold(press, true);
            ButtonDown.Emit(*press.button);
        }
    }
    press.clickHandler = FindAbove<IPointerClickHandler>(object, press.clickLife, true);
    press.dragHandler = FindAbove<IDragHandler>(object, press.dragLife, false);
    press.pointerHandler = FindAbove<IPointerHandler>(object, press.pointerLife, true);
    SendPointer(press, &IPointerHandler::OnPointerDown);
}

void EventSystem::Move(Press& press, Engine::Vec2 position) {
    press.event.Delta = position - press.event.Position;
    press.event.Position = position;
    SendPointer(press, &IPointerHandler::OnPointerMove);
    if (press.held || (Alive(press.buttonLife, press.button) && !press.dragging)) {
        // A held button lets go when the finger leaves it, and takes it back on return.
        Graphic* hit = Raycast(position);
        const bool over = hit != nullptr && !press.dragging &&
                          hit->GetGameObject().GetComponentInParent<Button>() == press.button;
        Hold(press, over);
    }
    if (!Alive(press.dragLife, press.dragHandler)) {
        return;
    }
    if (!press.dragging && glm::length(position - press.event.PressPosition) > DragThreshold) {
        press.dragging = true;
        Hold(press, false);
        press.dragHandler->OnBeginDrag(press.event);
    }
    if (press.dragging && Alive(press.dragLife, press.dragHandler)) {
        press.dragHandler->OnDrag(press.event);
    }
}

void EventSystem::End(Press& press, Engine::Vec2 position) {
    press.event.Delta = position - press.event.Position;
    press.event.Position = position;
    Hold(press, false);
    SendPointer(press, &IPointerHandler::OnPointerUp);
    if (press.dragging) {
        if (Alive(press.dragLife, press.dragHandler)) {
            press.dragHandler->OnEndDrag(press.event);
        }
        return;
    }
    Graphic* hit = Raycast(position);
    if (hit != nullptr && Alive(press.clickLife, press.clickHandler)) {
        std::weak_ptr<const void> life;
        if (FindAbove<IPointerClickHandler>(&hit->GetGameObject(), life, true) ==
            press.clickHandler) {
            press.clickHandler->OnPointerClick(press.event);
            return;
        }
    }
    if (!Alive(press.buttonLife, press.button)) {
        return;
    }
    if (hit != nullptr && hit->GetGameObject().GetComponentInParent<Button>() == press.button) {
        press.button->Press();
    }
}

void EventSystem::OnDisable() {
    for (auto& [id, press] : _presses) {
        Hold(press, false);
    }
    _presses.clear();
}

void EventSystem::Update() {
    const Engine::Input& input = GetEngine().GetInput();
    for (int32_t i = 0; i < input.TouchCount(); ++i) {
        const Engine::Touch& touch = input.GetTouch(i);
        if (touch.Phase == Engine::TouchPhase::Began || !_presses.contains(touch.FingerId)) {
            if (touch.Phase == Engine::TouchPhase::Canceled) {
                continue;
            }
            Begin(touch.FingerId, touch.Position - touch.DeltaPosition);
        }
        Press& press = _presses[touch.FingerId];
        switch (touch.Phase) {
            case Engine::TouchPhase::Moved:
                Move(press, touch.Position);
                break;
            case Engine::TouchPhase::Ended:
                if (press.event.Position != touch.Position) {
                    Move(press, touch.Position);
                }
                End(press, touch.Position);
                _presses.erase(touch.FingerId);
                break;
            case Engine::TouchPhase::Canceled:
                Hold(press, false);
                _presses.erase(touch.FingerId);
                break;
            case Engine::TouchPhase::Began:
            case Engine::TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace Tesk::UI
