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
    /// How much it shrinks (as drawn, not as hit) while a finger holds it.
    float PressedScale = 0.95f;

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Pressable; }

    /// Whether a finger that went down on it is still down over it (and it takes presses).
    bool IsHeld() const { return _held > 0 && IsPressable(); }
    /// Kept by the event system: a finger went down on it (+1) or left it (-1).
    void SetHeld(bool held) { _held = held ? _held + 1 : (_held > 0 ? _held - 1 : 0); }

    /// Whether a press would be taken now.
    bool IsPressable() const;
    /// Presses the button; false when the press was not taken.
    bool Press();

private:
    int32_t _held = 0;
};

}  // namespace Tesk::UI
