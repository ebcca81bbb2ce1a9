#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Tesk::UI {

void ClickEvent::AddListener(std::function<void()> listener) {
    _listeners.push_back(
        {std::make_shared<std::function<void()>>(std::move(listener)), {}, false, nullptr});
}

void ClickEvent::AddListener(const Engine::Component& owner, std::function<void()> listener) {
    _listeners.push_back({std::make_shared<std::function<void()>>(std::move(listener)),
                          owner.Lifetime(), true, &owner});
}

void ClickEvent::Invoke() {
    // A listener may replace the listeners (a popup re-wiring its buttons): call a copy. The
    // copy shares the callables, so a listener's own state lives on between clicks.
    std::vector<Listener> listeners = _listeners;
    for (const Listener& l : listeners) {
        if (l.owned && (l.owner.expired() || l.ownerComponent->IsDestroyed())) {
            continue;
        }
        if (l.call && *l.call) {
            (*l.call)();
        }
    }
    std::erase_if(_listeners, [](const Listener& l) { return l.owned && l.owner.expired(); });
}

bool Button::IsPressable() const {
    if (!Interactable || !IsActiveAndEnabled()) {
        return false;
    }
    for (const Engine::GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && !group->Interactable) {
            return false;
        }
    }
    return true;
}

bool Button::Press() {
    if (!IsPressable()) {
        return false;
    }
    OnClick.Invoke();
    return true;
}

}  // namespace Tesk::UI
