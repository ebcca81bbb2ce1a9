#include "core/dice/DiceCup.h"

#include <algorithm>

namespace Tesk {

void DiceUI::OnDiceButton() {
    if (_cup != nullptr) {
        _cup->OnDiceUIClicked(Index);
    }
}

void DiceUI::SetLock() {
    _cup->View().SetLockLight(Index, IsLocked());
    if (!_cup->HintsEnabled || _cup->HintsEnabled()) {
        StopHintAnimation();
    }
}

void DiceUI::SetActive(bool b) {
    _cup->View().SetBodyVisible(Index, b);
    if (!b) {
        _cup->View().SetLockLight(Index, false);
    }
}

void DiceUI::StartHintAnimation() {
    if (_cup->HintsEnabled && !_cup->HintsEnabled()) {
        return;
    }
    _cup->View().StartHintGlow(Index);
}

void DiceUI::StopHintAnimation() {
    _cup->View().StopHintGlow(Index);
}

DiceCup::DiceCup(IDiceCupView& view, float transitionTime, float rotationTime)
    : _view(view), _rotationTime(2.0f * transitionTime + rotationTime) {
    for (int32_t i = 0; i < 5; ++i) {
        Die[static_cast<size_t>(i)].Index = i;
        Die[static_cast<size_t>(i)]._cup = this;
    }
    SetDieUIActive(false);
}

void DiceCup::Roll(const std::array<int32_t, 5>& values) {
    _rolling = true;
    for (DiceUI& die : Die) {
        if (!die.IsLocked()) {
            _view.RollBody(die.Index, values[static_cast<size_t>(die.Index)]);
            die.Digit = values[static_cast<size_t>(die.Index)];
        }
    }
    After(0.15f, [this] { _view.PlayDiceRoll(FreeDieCount()); });
    After(_rotationTime, [this] {
        if (OnRollEnded) {
            OnRollEnded();
        }
        _rolling = false;
    });
}

bool DiceCup::IsAllLocked() const {
    return std::ranges::all_of(Die, [](const DiceUI& d) { return d.IsLocked(); });
}

bool DiceCup::IsAllSame() const {
    return std::ranges::all_of(Die, [this](const DiceUI& d) { return d.Digit == Die[0].Digit; });
}

std::vector<int32_t> DiceCup::FreeDieValueList() const {
    std::vector<int32_t> values;
    for (const DiceUI& die : Die) {
        if (!die.IsLocked()) {
            values.push_back(die.Digit);
        }
    }
    return values;
}

int32_t DiceCup::FreeDieCount() const {
    return static_cast<int32_t>(
        std::ranges::count_if(Die, [](const DiceUI& d) { return !d.IsLocked(); }));
}

void DiceCup::UnlockAll() {
    for (DiceUI& die : Die) {
        _view.PlaySound(DiceSound::DiceRelease);
        die.State = DiceState::Default;
        die.SetLock();
    }
}

void DiceCup::UnlockAfterTime(float seconds) {
    After(seconds, [this] { UnlockAll(); });
}

void DiceCup::SetDiceButtons(bool b) {
    for (const DiceUI& die : Die) {
        _view.SetButtonInteractable(die.Index, b);
    }
    if (!b) {
        UnlockAll();
    }
}

void DiceCup::SetDieUIActive(bool b) {
    if (b == _active) {
        return;
    }
    _active = b;
    for (DiceUI& die : Die) {
        die.SetActive(b);
    }
}

void DiceCup::OnDiceUIClicked(int32_t index) {
    if (!_active || _rolling || index < 0 || index > 4) {
        return;
    }
    DiceUI& die = Die[static_cast<size_t>(index)];
    if (die.IsLocked()) {
        _view.PlaySound(DiceSound::DiceRelease);
        die.State = DiceState::Default;
    } else {
        die.State = DiceState::Locked;
        _view.PlaySound(DiceSound::DiceLockPlayer);
    }
    die.SetLock();
}

void DiceCup::After(float seconds, std::function<void()> action) {
    _pending.push_back({_clock + seconds, std::move(action)});
}

void DiceCup::Update(float deltaTime) {
    _clock += deltaTime;
    // Actions may schedule further actions, so take the due ones out before running them.
    while (true) {
        auto due = std::ranges::min_element(_pending, {}, &Pending::due);
        if (due == _pending.end() || due->due > _clock) {
            return;
        }
        std::function<void()> action = std::move(due->action);
        _pending.erase(due);
        action();
    }
}

void DiceCup::CancelPending() {
    _pending.clear();
}

}  // namespace Tesk
