#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace Tesk::UI {

/// The listeners of a widget's value change (a slider's value, a toggle's state, a text
/// field's text). Like a button's `ClickEvent`, a listener added with an owner component is
/// skipped (and dropped) once that owner is destroyed.
template <typename T>
class ValueEvent {
public:
    void AddListener(std::function<void(T)> listener) {
        _listeners.push_back(
            {std::make_shared<std::function<void(T)>>(std::move(listener)), {}, false, nullptr});
    }
    void AddListener(const Engine::Component& owner, std::function<void(T)> listener) {
        _listeners.push_back({std::make_shared<std::function<void(T)>>(std::move(listener)),
                              owner.Lifetime(), true, &owner});
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    /// Calls every listener with `value`, in the order added.
    void Invoke(const T& value) {
        // A listener may re-wire the listeners: call a copy that shares the callables.
        std::vector<Listener> listeners = _listeners;
        for (const Listener& l : listeners) {
            if (l.owned && (l.owner.expired() || l.ownerComponent->IsDestroyed())) {
                continue;
            }
            if (l.call && *l.call) {
                (*l.call)(value);
            }
        }
        std::erase_if(_listeners, [](const Listener& l) { return l.owned && l.owner.expired(); });
    }

private:
    struct Listener {
        std::shared_ptr<std::function<void(T)>> call;
        std::weak_ptr<const void> owner;
        bool owned;
        const Engine::Component* ownerComponent;
    };
    std::vector<Listener> _listeners;
};

}  // namespace Tesk::UI
