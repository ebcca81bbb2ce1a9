#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/dice/DiceState.h"
#include "core/dice/IDiceCupView.h"

namespace Tesk {

class DiceCup;

/// One die of a cup: its face, its lock state and its place in the cup. Its presentation
/// (body, lock light, hint glow) goes through the cup's view.
class DiceUI {
public:
    DiceState State = DiceState::Default;
    /// Position in the cup, 0..4.
    int32_t Index = 0;
    /// Face value: 1..6 after the cup's first roll, 0 before it.
    int32_t Digit = 0;

    /// Handler of the die's button: asks the cup to toggle this die's lock.
    void OnDiceButton();
    bool IsLocked() const { return State == DiceState::Locked; }
    /// Shows the lock light exactly while locked; with hints on, also stops the hint glow.
    void SetLock();
    /// Shows or hides the body (hiding also hides the lock light).
    void SetActive(bool b);
    void StartHintAnimation();
    void StopHintAnimation();

private:
    friend class DiceCup;
    DiceCup* _cup = nullptr;
};

/// Five dice with locks and the rolls left in a turn. Rolls the free dice to values it is given,
/// announces the end of the roll animation through `OnRollEnded`, and answers the questions
/// scoring, steering and the bot ask. Its delayed actions run on the time its owner feeds to
/// `Update`, and `CancelPending` (the owner being hidden) drops them.
class DiceCup {
public:
    static constexpr float kDefaultTransitionTime = 0.2f;
    static constexpr float kDefaultRotationTime = 0.75f;

    /// The view must outlive the cup. The body times give the roll animation's length.
    explicit DiceCup(IDiceCupView& view, float transitionTime = kDefaultTransitionTime,
                     float rotationTime = kDefaultRotationTime);
    DiceCup(const DiceCup&) = delete;
    DiceCup& operator=(const DiceCup&) = delete;

    /// The dice in cup order; entry i has `Index` i.
    std::array<DiceUI, 5> Die;
    /// Raised when a roll animation ends, also when every die was locked.
    std::function<void()> OnRollEnded;
    /// Rolls left in the current turn.
    int32_t RollCount = 3;
    /// Whether the player's hints are on; the player record answers once it exists.
    std::function<bool()> HintsEnabled;

    /// Gives every free die its new value at once and starts its animation.
    void Roll(const std::array<int32_t, 5>& values);
    bool IsAllLocked() const;
    bool IsAllSame() const;
    std::vector<int32_t> FreeDieValueList() const;
    int32_t FreeDieCount() const;
    int32_t GetFreeDiceCount() const { return FreeDieCount(); }
    void UnlockAll();
    void UnlockAfterTime(float seconds);
    /// Makes the die buttons pressable or not; switching them off also releases every lock.
    void SetDiceButtons(bool b);
    void SetDieUIActive(bool b);
    /// The lock toggle; ignored while the dice are hidden or rolling.
    void OnDiceUIClicked(int32_t index);

    bool IsRolling() const { return _rolling; }
    bool IsActive() const { return _active; }
    float RollAnimationTime() const { return _rotationTime; }

    /// Advances the cup's delayed actions by `deltaTime` seconds of game time.
    void Update(float deltaTime);
    /// Drops the delayed unlock, the roll sound and the roll end.
    void CancelPending();

    IDiceCupView& View() { return _view; }

private:
    struct Pending {
        double due;
        std::function<void()> action;
    };
    void After(float seconds, std::function<void()> action);

    IDiceCupView& _view;
    bool _rolling = false;
    bool _active = true;
    float _rotationTime;
    double _clock = 0.0;
    std::vector<Pending> _pending;
};

}  // namespace Tesk
