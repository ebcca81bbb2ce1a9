#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {
namespace {

using Engine::GameObject;

bool BlockedByGroup(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && !group->BlocksRaycasts) {
            return true;
        }
    }
    return false;
}

void RaycastTree(const GameObject& object, Engine::Vec2 point, Graphic*& hit,
                 const std::optional<Rect>& clip) {
    if (!object.ActiveInHierarchy() || (clip && !clip->Contains(point))) {
        return;
    }
    for (Engine::Component* c : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(c);
        if (graphic == nullptr || !graphic->RaycastTarget || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        const auto* rect = object.GetComponent<RectTransform>();
        if (rect != nullptr && rect->CanvasRect().Contains(point) && !BlockedByGroup(object)) {
            hit = graphic;  // later in drawing order wins
        }
    }
    const std::optional<Rect> inner = NarrowClip(object, clip);
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        RaycastTree(object.GetChild(i), point, hit, inner);
    }
}

// The nearest click handler at or above `object`, unless a button comes first.
IPointerClickHandler* FindClickHandler(GameObject* object, std::weak_ptr<const void>& life) {
    for (GameObject* o = object; o != nullptr; o = o->Parent()) {
        for (Engine::Component* c : o->Components()) {
            if (auto* handler = dynamic_cast<IPointerClickHandler*>(c)) {
                life = c->Lifetime();
                return handler;
            }
        }
        if (o->GetComponent<Button>() != nullptr) {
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

}  // namespace

Graphic* EventSystem::Raycast(Engine::Vec2 point) const {
    Graphic* hit = nullptr;
    Engine::World& world = GetWorld();
    for (const Engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            RaycastTree(scene->GetRoot(i), point, hit, std::nullopt);
        }
    }
    return hit;
}

void EventSystem::Begin(int32_t id, Engine::Vec2 position) {
    Press press;
    press.event = {id, position, position, Engine::Vec2(0.0f)};
    if (Graphic* hit = Raycast(position)) {
        press.button = hit->GetGameObject().GetComponentInParent<Button>();
        if (press.button != nullptr) {
            press.buttonLife = press.button->Lifetime();
        }
        press.clickHandler = FindClickHandler(&hit->GetGameObject(), press.clickLife);
        for (GameObject* o = &hit->GetGameObject(); o != nullptr && !press.dragHandler;
             o = o->Parent()) {
            for (Engine::Component* c : o->Components()) {
                if (auto* handler = dynamic_cast<IDragHandler*>(c)) {
                    press.dragHandler = handler;
                    press.dragLife = c->Lifetime();
                    break;
                }
            }
        }
    }
    _presses[id] = press;
}

void EventSystem::Move(Press& press, Engine::Vec2 position) {
    press.event.Delta = position - press.event.Position;
    press.event.Position = position;
    if (!Alive(press.dragLife, press.dragHandler)) {
        return;
    }
    if (!press.dragging && glm::length(position - press.event.PressPosition) > DragThreshold) {
        press.dragging = true;
        press.dragHandler->OnBeginDrag(press.event);
    }
    if (press.dragging && Alive(press.dragLife, press.dragHandler)) {
        press.dragHandler->OnDrag(press.event);
    }
}

void EventSystem::End(Press& press, Engine::Vec2 position) {
    press.event.Delta = position - press.event.Position;
    press.event.Position = position;
    if (press.dragging) {
        if (Alive(press.dragLife, press.dragHandler)) {
            press.dragHandler->OnEndDrag(press.event);
        }
        return;
    }
    Graphic* hit = Raycast(position);
    if (hit != nullptr && Alive(press.clickLife, press.clickHandler)) {
        std::weak_ptr<const void> life;
        if (FindClickHandler(&hit->GetGameObject(), life) == press.clickHandler) {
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
                _presses.erase(touch.FingerId);
                break;
            case Engine::TouchPhase::Began:
            case Engine::TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace Tesk::UI
