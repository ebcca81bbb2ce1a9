#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Tesk::UI {

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::ClampValue(float value) const {
    // A reversed range still clamps into it rather than asserting: designers flip them.
    float v = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) {
        return 0.0f;
    }
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == _value) {
        UpdateVisuals();
        return;
    }
    _value = clamped;
    UpdateVisuals();
    if (notify) {
        OnValueChanged.Invoke(_value);
    }
}

void Slider::MoveTo(const PointerEvent& event) {
    const auto* track = GetGameObject().GetComponent<RectTransform>();
    if (track == nullptr || !TakesInput(*this, Interactable)) {
        return;
    }
    SetNormalizedValue(FractionIn(*track, event.Position).x);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    if (FillRect != nullptr) {
        FillRect->AnchorMin.x = 0.0f;
        FillRect->AnchorMax.x = n;
        FillRect->SizeDelta.x = 0.0f;
        FillRect->AnchoredPosition.x = 0.0f;
    }
    if (HandleRect != nullptr) {
        HandleRect->AnchorMin.x = n;
        HandleRect->AnchorMax.x = n;
        HandleRect->AnchoredPosition.x = 0.0f;
    }
}

}  // namespace Tesk::UI
