#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/match/MatchViews.h"
#include "core/bot/YatzyBot.h"
#include "core/dice/DiceCup.h"
#include "core/save/GameData.h"
#include "core/save/SaveEnums.h"
#include "core/save/SaveGame.h"
#include "core/score/ScoreSheet.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"

namespace Tesk {
class Random;
struct SavedMatch;
}  // namespace Tesk

namespace Tesk::Save {
class SaveGame;
}  // namespace Tesk::Save

namespace Tesk::Events {
class EventBus;
}  // namespace Tesk::Events

namespace Tesk::App {

/// Where a match stands.
enum class MatchState : int32_t {
    Started = 0,
    PlayerTurn = 1,
    OpponentTurn = 2,
    ScoredYatzy = 3,
    WatchingAd = 4,
    Ended = 5,
};

/// Values the scene sets up for its match.
struct MatchSettings {
    /// The opponent's pause after its locking sequence and before it scores.
    float BetweenRollsTime = 1.0f;
    /// The key T settles the match at once; only for a game started as a developer,
    /// since on a desktop a stray T would forfeit the stake.
    bool DeveloperKeys = false;
    /// The source of the opponent's delays; the engine's when none.
    Random* Delays = nullptr;
    /// Where the match raises its outcome and the extra rolls watched; none raises nothing.
    Events::EventBus* Events = nullptr;
    /// The source the rolls are drawn from: its state is part of the match's saved state.
    Random* Rolls = nullptr;
    /// Where the match's state goes after every step; none keeps nothing.
    IMatchRecorder* Recorder = nullptr;
    /// A match to go on with instead of a new one (its set-up replaces the game record's);
    /// must outlive the controller's start.
    const SavedMatch* Resume = nullptr;
};

/// A choice of either side as it is made, before it changes anything: the dice in cup order,
/// the rolls left, and the dice kept for the next roll or the category recorded. `Sheet` is
/// the side's sheet before the choice; valid only while the signal runs.
struct MatchChoice {
    int Side = 0;
    const ScoreSheet* Sheet = nullptr;
    std::array<int32_t, 5> Dice{};
    int32_t RollsLeft = 0;
    /// Cup positions kept (bit n = position n), for a hold.
    uint32_t Hold = 0;
    /// The category recorded, `Undefined` for a hold.
    ScoreCategory Category = ScoreCategory::Undefined;
};

/// Runs one match of the game scene: sets it up from the game record, runs the player's turns
/// (rolls, extra rolls paid by rewarded advertisements, the category choice) and the computer
/// opponent's (its delays, rolls, visible locking and scoring), grants the extra-Yatzy bonus
/// and settles the match when both sheets are full. It owns both cups, both sheets and the
/// bot; everything on screen goes through the narrow views it is given, so stubs that do
/// nothing still play a whole match. Its waits are the component's delayed calls and timed
/// sequences, so destroying it cancels them all.
class GameController : public Engine::Component {
public:
    /// How long the match waits for the Yatzy celebration before passing the turn.
    static constexpr float kYatzyCelebrationTime = 3.333f;
    /// From the last score to the settlement.
    static constexpr float kEndGameDelay = 1.5f;
    /// From a solo choice to the next turn's fresh rolls.
    static constexpr float kNewSoloTurnDelay = 1.0f;

    /// The screens around the match; all must outlive the controller. Built by name (designated
    /// initializers), so a view cannot land in another's place, and none can be left out.
    struct Views {
        IDiceCupView& PlayerDice;
        IDiceCupView& OpponentDice;
        IMatchDice& Bodies;
        IMatchHud& Hud;
        IScoreTable& YatzyTable;
        IScoreTable& YahtzeeTable;
        ICelebration& Celebration;
        IEndPanel& EndPanel;
        ITutorial& Tutorial;
        IRewardedAds& Ads;
        IRollSource& Rolls;
    };

    /// Plays the match `store`'s game record sets up, and settles it into its records (a match
    /// of the records' defaults, settled nowhere, without one).
    explicit GameController(Views views, MatchSettings settings = {},
                            Save::SaveGame* store = nullptr);

    DiceCup PlayerCup;
    DiceCup OpponentCup;
    float BetweenRollsTime;
    /// The player's idle time: reset by a roll press and a category choice, advanced by hints.
    float LastClickTime = 0.0f;
    /// The table of the match's variant.
    IScoreTable* ScoreTable = nullptr;
    std::unique_ptr<ScoreSheet> PlayerSheet;
    /// None in a solo match.
    std::unique_ptr<ScoreSheet> OpponentSheet;
    /// Extra rolls still obtainable by advertisements in this turn.
    int32_t WatchEarn = 0;
    std::unique_ptr<YatzyBot> Bot;

    MatchState State() const { return _state; }
    Save::PlayMode Mode() const { return _mode; }
    YatzyType Variant() const { return _yatzyType; }

    /// After every accepted press of the roll button (also one that starts an advertisement).
    static Signal<>& OnRollPlayer();
    /// When the player's roll has finished and the table shows its preview.
    static Signal<>& OnPlayerRollEnded();
    /// After the player's category choice has been recorded.
    static Signal<>& OnPlayerChooseScore();
    /// The player's holds before a roll again (not the turn's first roll, nor an extra roll
    /// for an advertisement) and both sides' categories, as each is made.
    static Signal<const MatchChoice&>& OnChoice();

    /// The roll button: a roll, or with no rolls left an extra roll for an advertisement.
    void RollPlayer();
    /// The player's tap on a category of the table.
    void OnScoreChosen(ScoreCategory category);
    /// Whether a tap on `category` would record it now.
    bool MayChoose(ScoreCategory category) const {
        return _tableClickable && !_settled && PlayerSheet && IsOpenChoice(category);
    }
    /// Passes the turn (to the player again in a solo match).
    void SwitchTurn();
    /// A solo match's layout: the table at `scale`, no opponent's cup.
    void SetTableSolo();
    /// Settles the match with the current totals; runs once.
    void EndGame();
    /// The player gives the match up (the leave button): it stops where it is and its saved
    /// state goes, so the next start offers nothing.
    void Forfeit();
    /// The match as it stands, as it would go on from here.
    SavedMatch Snapshot();
    /// A step of the lesson begins: the match is kept as it stands, with that step.
    void KeepLessonStep();
    void ResetRollsPlayer();
    void RollAI();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The opponent's decision for its current roll, copied out of the bot.
    struct BotDecision {
        ResultType Type = ResultType::Undefined;
        ScoreCategory Category = ScoreCategory::Undefined;
        double Value = 0.0;
        std::vector<int32_t> Hold;
    };

    void SetState(MatchState state, bool paidExtraRoll = false);
    /// Hands the match's state to the recorder (nothing once settled, nor between the steps of
    /// the lesson's script unless `lessonStep`).
    void Record(bool lessonStep = false);
    /// Rolls a turn starts with: the lesson's first turn has one.
    int32_t TurnRolls() const;
    /// Picks up `saved` where it was left, in place of the first turn.
    void GoOn(const SavedMatch& saved);
    uint8_t PlayerLocks() const;
    void SwitchTurnToPlayer();
    void OnRollEndedPlayer();
    void OnBotRollEnded();
    void OnWatchEarnComplete();
    void GiveYatzyBonus(ScoreSheet& sheet, const DiceCup& cup, int side);
    void DressDice(int side, int32_t diceId);
    std::array<int32_t, 5> RollValues(const DiceCup& cup, const ScoreSheet& sheet, bool isBot);
    /// Whether the player's table offers this category now.
    bool IsOpenChoice(ScoreCategory category) const;
    Engine::Task AnimateScore(int side, ScoreCategory category);
    Engine::Task BotDiceLock(BotDecision decision);
    Random& DelayRandom();
    void RaiseChoice(int side, const DiceCup& cup, ScoreCategory category);

    Views _views;
    MatchSettings _settings;
    Save::SaveGame* _store = nullptr;
    /// Without a store (a broken start) the match still plays on the record's defaults.
    Save::GameData _noStore;
    Save::GameData& GameRecord() { return _store != nullptr ? _store->GameData() : _noStore; }
    BotDecision _botResult;
    YatzyType _yatzyType = YatzyType::Yahtzee;
    Save::PlayMode _mode = Save::PlayMode::Solo;
    bool _tableClickable = false;
    /// Whether a roll press counts: from a turn's fresh rolls until its category is chosen.
    bool _playerMayRoll = true;
    bool _settled = false;
    /// The matches the player had played before this one, kept in every state written, so a
    /// start after an end of the app counts the match exactly once.
    std::optional<int64_t> _playedBefore;
    bool _forfeited = false;
    MatchState _state = MatchState::Started;
    MatchState _lastPlayerState = MatchState::PlayerTurn;
    /// The player's holds as last recorded: a change is a step to record.
    uint8_t _recordedLocks = 0;
    Connection _scoreChosen;
};

}  // namespace Tesk::App
