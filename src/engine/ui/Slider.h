#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/ValueEvent.h"

namespace Tesk::UI {

class RectTransform;

/// A horizontal value picker: a track (this element's rectangle) with a fill growing from the
/// left and a handle at the value. Dragging along the track or tapping it moves the value;
/// with `WholeNumbers` it moves in integer steps (a bet slider counts stakes in steps).
/// Setting the value clamps it to [MinValue, MaxValue] and notifies only when it changed.
class Slider : public Engine::Component, public IDragHandler, public IPointerClickHandler {
public:
    bool Interactable = true;
    /// Stretched from the track's left edge to the value; optional.
    RectTransform* FillRect = nullptr;
    /// Anchored at the value along the track; optional.
    RectTransform* HandleRect = nullptr;
    /// Raised with the new value whenever a change (by input or by `SetValue`) moves it.
    ValueEvent<float> OnValueChanged;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    bool WholeNumbers() const { return _wholeNumbers; }
    /// Changing the range or the rounding re-clamps the value (and notifies if it moved).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float Value() const { return _value; }
    /// Clamps (and rounds) `value`, and notifies when the result differs from the current value.
    void SetValue(float value) { Set(value, true); }
    /// Same as `SetValue` without notifying: for screens that set their own slider up.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    /// The value as a share of the range, 0 to 1 (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnBeginDrag(const PointerEvent& event) override { MoveTo(event); }
    void OnDrag(const PointerEvent& event) override { MoveTo(event); }
    void OnEndDrag(const PointerEvent& /*event*/) override {}
    void OnPointerClick(const PointerEvent& event) override { MoveTo(event); }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void MoveTo(const PointerEvent& event);
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

}  // namespace Tesk::UI
