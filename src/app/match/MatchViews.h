#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/match/MatchResult.h"
#include "core/score/ScoreCategory.h"
#include "engine/math/Math.h"
#include "services/ads/RewardedAds.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk {
struct SavedMatch;
class DiceCup;
class DiceRoller;
class ScoreSheet;
}  // namespace Tesk

namespace Tesk::App {

// What the match controller needs of the screens around it. Each is narrow enough that a
// stub doing nothing still lets a whole match play; the match screen implements them over
// the engine's widgets. Sides are 0 for the player and 1 for the computer opponent.

/// The head-up display: whose turn it is, the roll button and the two score panels.
class IMatchHud {
public:
    virtual ~IMatchHud() = default;
    virtual void SetPlayerTurn(int side) = 0;
    /// Hides the roll button, cancels a pending reappearance and, when `roll` > 0, shows it
    /// again after `time` seconds labelled with `roll`.
    virtual void SetRollButton(int32_t roll, float time) = 0;
    /// Cancels a pending reappearance of the roll button.
    virtual void CancelButtonInvoke() = 0;
    /// Switches the roll button between its normal face and its extra-roll (advertisement) face.
    virtual void SetWatchEarn(bool b) = 0;
    /// Hides the roll button at once.
    virtual void HideRollButton() = 0;
    virtual void SetScoreText(int side, int32_t total) = 0;
    virtual void SetYatzyBonusText(int side, int32_t bonus) = 0;
    /// Draws the player's eye to the roll button at the start of a turn.
    virtual void StartRollButtonAnimation() = 0;
};

/// One side-by-side score table (15 or 13 rows).
class IScoreTable {
public:
    virtual ~IScoreTable() = default;
    /// Shows or hides the whole table; the match shows its variant's table only.
    virtual void SetShown(bool shown) = 0;
    virtual void DisableAllScores() = 0;
    /// A solo match: the opponent's column takes no part.
    virtual void DisableBot() = 0;
    /// Shows or hides one side's preview scores and their buttons.
    virtual void SetScoresActive(int side, bool b) = 0;
    /// Writes the preview of every open category for that side's dice.
    virtual void FillTable(const ScoreSheet& sheet, const DiceCup& cup, int side) = 0;
    virtual void RecordScore(int side, ScoreCategory category, int32_t score) = 0;
    virtual void SetUpperTotal(int side, int32_t upperTotal, int32_t bonus) = 0;
    /// Where a category's cell of one side is, in world units.
    virtual Engine::Vec3 GetScorePos(ScoreCategory category, int side) const = 0;
    /// Moves the marker of the opponent's last recorded category (hiding it from the previous).
    virtual void ShowLastMoveIndicator(ScoreCategory category) = 0;
    /// One side only: the opponent's column goes and the player's takes its room.
    virtual void SetTableSolo() = 0;
    /// The particle burst where a score lands.
    virtual void PlayScoreEffect(Engine::Vec3 position) = 0;
};

/// The dice bodies beyond what the cup itself drives: skins, the flight to the score table and
/// the whole cup's visibility.
class IMatchDice {
public:
    virtual ~IMatchDice() = default;
    /// Dresses a side's dice in the skin `diceId`; false when that skin has no texture.
    virtual bool SetDiceTexture(int side, int32_t diceId) = 0;
    virtual void SetDefaultDiceTexture(int side) = 0;
    /// Flies die `index` of a side to `target` (world units); `arrived` runs when it lands.
    virtual void FlyToScore(int side, int index, Engine::Vec3 target,
                            std::function<void()> arrived) = 0;
    virtual void SetCupShown(int side, bool shown) = 0;
};

/// The Yatzy celebration; the match waits `GameController::kYatzyCelebrationTime` for it.
class ICelebration {
public:
    virtual ~ICelebration() = default;
    virtual void PlayYatzyAnim() = 0;
};

/// The end-of-match panel of the match's mode.
class IEndPanel {
public:
    virtual ~IEndPanel() = default;
    virtual void ShowWinLose(const MatchResult& result) = 0;
};

/// The scripted first match, as the controller sees it.
class ITutorial {
public:
    virtual ~ITutorial() = default;
    /// Runs first of all; in the tutorial it rewrites the game record's mode and variant.
    virtual void SetTutorial() = 0;
    virtual bool IsTutorial() const = 0;
    /// Whether the lesson's script runs: the match is then kept only as each step begins
    /// (`GameController::KeepLessonStep`), so a lesson picked up again starts that step on the
    /// dice it began with.
    virtual bool LessonRunning() const { return false; }
    /// The step a lesson picked up again starts from: the running one, or one past the last
    /// once the script has ended.
    virtual int32_t LessonStep() const { return 0; }
};

/// Where the dice values of a roll come from: a steered roll when it answers, else the fair
/// roll.
class IRollSource {
public:
    virtual ~IRollSource() = default;
    /// Steered values for the cup's five positions (locked ones keep theirs), or none.
    virtual std::optional<std::array<int32_t, 5>> HocusPocus(const DiceCup& cup, int32_t type,
                                                             const ScoreSheet& sheet,
                                                             int32_t userLevel, bool isBot) = 0;
    virtual std::array<int32_t, 5> RegularRoll() = 0;
};

/// The match's rolls: steered as the match's mode, difficulty and the player's luck say (read
/// from the records at each roll), never in the tutorial, else the roller's fair roll.
class SteeredRolls final : public IRollSource {
public:
    /// Steers by the records of `store` (the defaults without one).
    SteeredRolls(DiceRoller& roller, const ITutorial& tutorial, const Save::SaveGame* store)
        : _roller(roller), _tutorial(tutorial), _store(store) {}
    std::optional<std::array<int32_t, 5>> HocusPocus(const DiceCup& cup, int32_t type,
                                                     const ScoreSheet& sheet, int32_t userLevel,
                                                     bool isBot) override;
    std::array<int32_t, 5> RegularRoll() override;

private:
    DiceRoller& _roller;
    const ITutorial& _tutorial;
    const Save::SaveGame* _store;
};

/// Where a match keeps its state after each step, so that it survives the app's end.
class IMatchRecorder {
public:
    virtual ~IMatchRecorder() = default;
    /// The match has moved on to `match`.
    virtual void Record(const SavedMatch& match) = 0;
    /// The match is settled: nothing of it is left to go on with.
    virtual void Ended() = 0;
};

/// A tutorial that is never running.
class NoTutorial final : public ITutorial {
public:
    void SetTutorial() override {}
    bool IsTutorial() const override { return false; }
};

}  // namespace Tesk::App
