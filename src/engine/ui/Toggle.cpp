#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Tesk::UI {

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (TakesInput(*this, Interactable)) {
        SetIsOn(!_isOn);
    }
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != _isOn;
    _isOn = on;
    UpdateCheckmark();
    if (changed && notify) {
        OnValueChanged.Invoke(_isOn);
    }
}

void Toggle::UpdateCheckmark() {
    if (Checkmark != nullptr) {
        Checkmark->SetEnabled(_isOn);
    }
}

}  // namespace Tesk::UI
