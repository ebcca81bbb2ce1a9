#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/match/MatchViews.h"
#include "core/dice/IDiceCupView.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace Tesk {
class DiceCup;
}  // namespace Tesk

namespace Tesk::UI {
class Button;
class Image;
}  // namespace Tesk::UI

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

class Dice3d;

/// One side's row of five dice on the felt: what a `DiceCup` shows and plays. Each die is a
/// tappable slot ("Die0".."Die4") holding its `Dice3d` body ("Body"), its hint glow ("Hint")
/// and its lock light ("Light"). A held die wears the light and sits lifted out of the row,
/// so it reads in colour and in shape. Taps go to the bound cup's lock toggle, which decides
/// whether they count (hidden or rolling dice ignore them).
///
/// It is also the side's half of `IMatchDice` (skins, flights to the score table, showing the
/// cup); `MatchDiceViews` joins two of them for the match controller.
class CupView : public Engine::Component, public IDiceCupView {
public:
    /// A die slot's side: more than the smallest tappable side, a little more than the body.
    static constexpr float kSlotSide = 170.0f;
    /// From one die's centre to the next: the lock lights of two held neighbours just clear.
    static constexpr float kDieSpacing = 208.0f;
    /// How far a held die rises out of the row, canvas units.
    static constexpr float kLift = 28.0f;
    /// The cup element's size.
    static constexpr Engine::Vec2 kSize{5.0f * kDieSpacing, kSlotSide + 2.0f * kLift + 40.0f};

    /// The objects of one die, made by `BuildCup`.
    struct DieParts {
        Engine::GameObject* Slot = nullptr;
        UI::Button* Button = nullptr;
        Dice3d* Body = nullptr;
        Engine::GameObject* Light = nullptr;
        UI::Image* Hint = nullptr;
    };

    CupView(int side, std::array<DieParts, 5> dice);

    /// 0 for the player's cup, 1 for the opponent's.
    int Side() const { return _side; }
    /// Sends taps on the dice to `cup` while `owner` (the cup's holder) lives.
    void Bind(DiceCup& cup, std::weak_ptr<const void> owner);
    /// A tap on die `index`: the bound cup's lock toggle.
    void OnDieTapped(int index);

    // What the cup drives.
    void RollBody(int index, int digit) override;
    void SetBodyVisible(int index, bool visible) override;
    void SetLockLight(int index, bool visible) override;
    void StartHintGlow(int index) override;
    void StopHintGlow(int index) override;
    void SetButtonInteractable(int index, bool interactable) override;
    void PlaySound(DiceSound sound) override;
    void PlayDiceRoll(int count) override;

    // The side's part of `IMatchDice`.
    /// Dresses the five bodies in skin `diceId`; false when that skin has no texture.
    bool SetDiceTexture(int32_t diceId);
    void SetDefaultDiceTexture();
    /// Flies die `index` to `target`, in world units (a hundred canvas units each, from the
    /// canvas's lower left); `arrived` runs once, when it lands.
    void FlyToScore(int index, Engine::Vec3 target, std::function<void()> arrived);
    void SetCupShown(bool shown);

    Dice3d& Body(int index) const;
    /// Whether a die sits lifted (or is rising) as a held die.
    bool IsLifted(int index) const { return _lifted[Slot(index)]; }

protected:
    void Awake() override;

private:
    static size_t Slot(int index) { return static_cast<size_t>(index); }
    static bool Valid(int index) { return index >= 0 && index < 5; }
    /// Moves a die to its lifted or resting height; at once, or over the small-change time.
    void PlaceLift(int index, bool instantly);

    int _side;
    std::array<DieParts, 5> _dice;
    std::array<bool, 5> _lifted{};
    std::array<bool, 5> _flying{};
    std::array<Engine::TweenHandle, 5> _liftTweens;
    std::array<Engine::TweenHandle, 5> _hintTweens;
    DiceCup* _cup = nullptr;
    std::weak_ptr<const void> _cupOwner;
};

/// The two cups as the match controller sees its dice bodies.
class MatchDiceViews final : public IMatchDice {
public:
    MatchDiceViews(CupView& player, CupView& opponent) : _cups{&player, &opponent} {}

    bool SetDiceTexture(int side, int32_t diceId) override;
    void SetDefaultDiceTexture(int side) override;
    void FlyToScore(int side, int index, Engine::Vec3 target,
                    std::function<void()> arrived) override;
    void SetCupShown(int side, bool shown) override;

private:
    CupView* Cup(int side) const;
    std::array<CupView*, 2> _cups;
};

/// Builds a side's cup under `parent`: an element of `CupView::kSize` centred in it ("PlayerCup"
/// or "OpponentCup"), whose five dice start hidden as a new cup's do. The scene places it.
CupView& BuildCup(Engine::World& world, Engine::GameObject& parent, int side);

}  // namespace Tesk::App
