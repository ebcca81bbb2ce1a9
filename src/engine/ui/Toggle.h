#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/ValueEvent.h"

namespace Tesk::UI {

class Graphic;

/// An on/off switch (the settings' sound, music, notification and hint switches). A tap
/// flips it; the checkmark graphic is drawn only while it is on.
class Toggle : public Engine::Component, public IPointerClickHandler {
public:
    bool Interactable = true;
    /// Shown while on; optional.
    Graphic* Checkmark = nullptr;
    /// Raised with the new state whenever it flips.
    ValueEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the state, notifying when it changed.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override { UpdateCheckmark(); }

private:
    void Set(bool on, bool notify);
    void UpdateCheckmark();

    bool _isOn = false;
};

}  // namespace Tesk::UI
