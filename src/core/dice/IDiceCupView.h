#pragma once

namespace Tesk {

/// The sounds a cup plays itself.
enum class DiceSound { DiceRelease, DiceLockPlayer };

/// What a cup needs of its presentation: the die bodies, lock lights, hint glows, die buttons
/// and sounds. The match screen implements it over the engine; tests record the calls.
class IDiceCupView {
public:
    virtual ~IDiceCupView() = default;

    /// Starts the roll animation of die `index` that ends showing `digit`.
    virtual void RollBody(int index, int digit) = 0;
    /// Shows or hides a die's body; either way the body turns back to rotation zero.
    virtual void SetBodyVisible(int index, bool visible) = 0;
    virtual void SetLockLight(int index, bool visible) = 0;
    /// Pulses the hint glow until stopped.
    virtual void StartHintGlow(int index) = 0;
    /// Fades the hint glow out.
    virtual void StopHintGlow(int index) = 0;
    virtual void SetButtonInteractable(int index, bool interactable) = 0;
    virtual void PlaySound(DiceSound sound) = 0;
    /// The rolling sound for `count` dice.
    virtual void PlayDiceRoll(int count) = 0;
};

/// A view that shows nothing: for the command-line tool and logic-only tests.
class NullDiceCupView final : public IDiceCupView {
public:
    void RollBody(int, int) override {}
    void SetBodyVisible(int, bool) override {}
    void SetLockLight(int, bool) override {}
    void StartHintGlow(int) override {}
    void StopHintGlow(int) override {}
    void SetButtonInteractable(int, bool) override {}
    void PlaySound(DiceSound) override {}
    void PlayDiceRoll(int) override {}
};

}  // namespace Tesk
