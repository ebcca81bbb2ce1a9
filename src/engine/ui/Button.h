#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace Tesk::UI {

/// The listeners of a button press. A listener added with an owner component is skipped
/// (and dropped) once that owner is destroyed, so a screen that wires a shared button never
/// gets called after it is gone.
class ClickEvent {
public:
    void AddListener(std::function<void()> listener);
    void AddListener(const Engine::Component& owner, std::function<void()> listener);
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }
    /// Calls every listener, in the order added.
    void Invoke();

private:
    struct Listener {
        std::shared_ptr<std::function<void()>> call;
        std::weak_ptr<const void> owner;
        bool owned;
        const Engine::Component* ownerComponent;
    };
    std::vector<Listener> _listeners;
};

/// A pressable element. Presses arrive from the event system (a tap that starts and ends on
/// it) or from a test; they do nothing while the button is not interactable, is hidden, or
/// sits under a group that is not interactable.
class Button : public Engine::Component {
public:
    bool Interactable = true;
    ClickEvent OnClick;

    /// Whether a press would be taken now.
    bool IsPressable() const;
    /// Presses the button; false when the press was not taken.
    bool Press();
};

}  // namespace Tesk::UI
