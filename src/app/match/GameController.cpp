#include "app/match/GameController.h"

#include <algorithm>

#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/match/SavedMatch.h"
#include "core/match/Settlement.h"
#include "core/math/Random.h"
#include "core/save/SaveGame.h"
#include "core/score/ExtraYatzyBonus.h"
#include "engine/Engine.h"

namespace Tesk::App {
namespace {

constexpr int kPlayer = 0;
constexpr int kOpponent = 1;
// The only target set the steered roll has.
constexpr int32_t kRollType = 1;
constexpr float kButtonReturnTime = 1.5f;
constexpr float kDieFlightStagger = 0.1f;

using Audio = SoundManager::Audio;

SavedMatch::Side SideOf(const ScoreSheet* sheet, const DiceCup& cup, bool rolled) {
    SavedMatch::Side side;
    if (sheet != nullptr) {
        for (ScoreCategory category : CategoriesOf(sheet->Type())) {
            if (sheet->IsScoreRecorded(category)) {
                side.Scores[static_cast<size_t>(category)] = sheet->GetRecordedScore(category);
            }
        }
        side.Bonus = sheet->Bonus;
    }
    for (const DiceUI& die : cup.Die) {
        const auto i = static_cast<size_t>(die.Index);
        side.Dice[i] = die.Digit;
        side.Locks[i] = rolled && die.IsLocked();
    }
    side.RollsLeft = rolled ? cup.RollCount : 3;
    return side;
}

// Shows the dice of a saved roll as they lay, locks included.
void PlaceDice(DiceCup& cup, const SavedMatch::Side& side) {
    cup.SetDieUIActive(true);
    for (DiceUI& die : cup.Die) {
        const auto i = static_cast<size_t>(die.Index);
        die.Digit = side.Dice[i];
        cup.View().RollBody(die.Index, die.Digit);
        die.State = side.Locks[i] ? DiceState::Locked : DiceState::Default;
        die.SetLock();
    }
    cup.RollCount = side.RollsLeft;
}

}  // namespace

Signal<>& GameController::OnRollPlayer() {
    static Signal<> signal;
    return signal;
}
Signal<>& GameController::OnPlayerRollEnded() {
    static Signal<> signal;
    return signal;
}
Signal<>& GameController::OnPlayerChooseScore() {
    static Signal<> signal;
    return signal;
}

Signal<const MatchChoice&>& GameController::OnChoice() {
    static Signal<const MatchChoice&> signal;
    return signal;
}

void GameController::RaiseChoice(int side, const DiceCup& cup, ScoreCategory category) {
    const ScoreSheet* sheet = side == kPlayer ? PlayerSheet.get() : OpponentSheet.get();
    if (sheet == nullptr || _views.Tutorial.IsTutorial()) {
        return;
    }
    MatchChoice choice;
    choice.Side = side;
    choice.Sheet = sheet;
    for (const DiceUI& die : cup.Die) {
        const auto i = static_cast<size_t>(die.Index);
        choice.Dice[i] = die.Digit;
        if (die.IsLocked()) {
            choice.Hold |= 1u << i;
        }
    }
    choice.RollsLeft = cup.RollCount;
    choice.Category = category;
    if (category != ScoreCategory::Undefined) {
        choice.Hold = 0;
    }
    OnChoice().Emit(choice);
}

GameController::GameController(Views views, MatchSettings settings, Save::SaveGame* store)
    : PlayerCup(views.PlayerDice),
      OpponentCup(views.OpponentDice),
      BetweenRollsTime(settings.BetweenRollsTime),
      _views(views),
      _settings(settings),
      _store(store) {}

void GameController::Awake() {
    auto hintsOn = [this] { return _store == nullptr || _store->PlayerData().HintsEnabled; };
    PlayerCup.HintsEnabled = hintsOn;
    OpponentCup.HintsEnabled = hintsOn;

    // The tutorial goes first: it rewrites the record's mode and variant.
    _views.Tutorial.SetTutorial();
    Save::GameData& game = GameRecord();
    if (_settings.Resume != nullptr) {
        ApplySetUp(*_settings.Resume, game);
    }
    _yatzyType = game.GameYatzyType == YatzyType::Yatzy ? YatzyType::Yatzy : YatzyType::Yahtzee;
    if (_views.Tutorial.IsTutorial()) {
        PlayerCup.RollCount = TurnRolls();
        _views.Hud.SetRollButton(PlayerCup.RollCount, 0.0f);
    }
    const bool yatzy = _yatzyType == YatzyType::Yatzy;
    ScoreTable = yatzy ? &_views.YatzyTable : &_views.YahtzeeTable;
    _views.YatzyTable.SetShown(yatzy);
    _views.YahtzeeTable.SetShown(!yatzy);

    _mode = game.PlayModeType;
    // A match is counted as it begins. One picked up again holds the count from before it:
    // a count past that one was this match's (the records and its file reach the disk one
    // after the other). A begun file from before counts were kept was counted.
    const SavedMatch* resume = _settings.Resume;
    bool counted = resume != nullptr && resume->Begun;
    if (_store != nullptr) {
        const Save::StatsData& stats = _store->StatsData();
        const int64_t played =
            stats.SoloGameStats.GamesPlayed + stats.MultiplayerGameStats.GamesPlayed;
        if (resume != nullptr && resume->Played) {
            counted = played > *resume->Played;
            _playedBefore = resume->Played;
        } else if (!counted) {
            _playedBefore = played;
        }
        if (!counted) {
            _store->StatsData().OnGameStarted(_mode);
        }
    }
    Bot = std::make_unique<YatzyBot>(_yatzyType);
    const int32_t skin = _store != nullptr ? _store->DiceData().DiceInUse : 0;
    if (_mode != Save::PlayMode::Solo) {
        OpponentSheet = std::make_unique<ScoreSheet>(_yatzyType);
        DressDice(kOpponent, skin);
        OpponentCup.OnRollEnded = [this] { OnBotRollEnded(); };
        _lastPlayerState = MatchState::PlayerTurn;
    } else {
        ScoreTable->DisableBot();
    }
    DressDice(kPlayer, skin);
    _scoreChosen = ScoreCard::OnScoreChosen().Connect(
        [this](ScoreCategory category) { OnScoreChosen(category); });
    PlayerCup.OnRollEnded = [this] { OnRollEndedPlayer(); };
}

void GameController::Start() {
    ScoreTable->DisableAllScores();
    PlayerSheet = std::make_unique<ScoreSheet>(_yatzyType);
    if (_settings.Resume != nullptr && _settings.Resume->Begun) {
        GoOn(*_settings.Resume);
        return;
    }
    if (_settings.Resume != nullptr) {
        // Kept at its stake only: begun now, on the sources it was kept with.
        if (_settings.Rolls != nullptr) {
            _settings.Rolls->SetState(_settings.Resume->RollRandom);
        }
        DelayRandom().SetState(_settings.Resume->DelayRandom);
    }
    SetState(MatchState::Started);
}

void GameController::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    PlayerCup.Update(dt);
    OpponentCup.Update(dt);
    // A hold is a step of its own: the dice a roll keeps must survive a restart.
    if (_state == MatchState::PlayerTurn && _playerMayRoll && PlayerLocks() != _recordedLocks) {
        Record();
    }
    if (_settings.DeveloperKeys && !_settled &&
        GetEngine().GetInput().GetKeyDown(Engine::KeyCode::T)) {
        EndGame();
    }
}

void GameController::OnDisable() {
    // Hidden cups drop their delayed unlock, roll sound and roll end, as hidden dice would.
    PlayerCup.CancelPending();
    OpponentCup.CancelPending();
}

void GameController::OnDestroy() {
    _scoreChosen.Disconnect();
    PlayerCup.OnRollEnded = nullptr;
    OpponentCup.OnRollEnded = nullptr;
}

void GameController::DressDice(int side, int32_t diceId) {
    if (!_views.Bodies.SetDiceTexture(side, diceId)) {
        Log::Warning(side == kPlayer ? "Player dice texture not found. Using default texture."
                                     : "Opponent dice texture not found. Using default texture.");
        _views.Bodies.SetDefaultDiceTexture(side);
    }
}

Random& GameController::DelayRandom() {
    return _settings.Delays != nullptr ? *_settings.Delays : GetEngine().GetRandom();
}

void GameController::SetState(MatchState state, bool paidExtraRoll) {
    if (_settled || _forfeited) {
        return;
    }
    const MatchState previous = _state;
    _state = state;
    switch (state) {
        case MatchState::Started: {
            const bool opponentFirst =
                GameRecord().StartingPlayer == 1 && _mode != Save::PlayMode::Solo;
            _views.Hud.SetPlayerTurn(opponentFirst ? kOpponent : kPlayer);
            // The player's first turn needs no reset: its cup starts with fresh rolls. A
            // match that begins with the opponent starts the opponent's turn as any other.
            if (opponentFirst) {
                SetState(MatchState::OpponentTurn);
            } else {
                _state = MatchState::PlayerTurn;
                Record();
            }
            break;
        }
        case MatchState::PlayerTurn:
            _lastPlayerState = MatchState::PlayerTurn;
            if (PlayerSheet->IsCompleted()) {
                SetState(MatchState::Ended);
                return;
            }
            if (previous == MatchState::WatchingAd && paidExtraRoll) {
                return;
            }
            if (_mode != Save::PlayMode::Solo) {
                SwitchTurnToPlayer();
            } else {
                PlayerCup.SetDiceButtons(false);
                Invoke(&GameController::ResetRollsPlayer, kNewSoloTurnDelay);
            }
            Record();
            break;
        case MatchState::OpponentTurn:
            _lastPlayerState = MatchState::OpponentTurn;
            if (OpponentSheet->IsCompleted()) {
                SetState(MatchState::Ended);
                return;
            }
            PlayerCup.SetDiceButtons(false);
            _views.Hud.SetPlayerTurn(kOpponent);
            OpponentCup.RollCount = 3;
            // Kept before the delay is drawn, so a restart draws it again from the same state.
            Record();
            Invoke(&GameController::RollAI, DelayRandom().Range(0.8f, 1.2f));
            break;
        case MatchState::ScoredYatzy:
            (_lastPlayerState == MatchState::PlayerTurn ? PlayerCup : OpponentCup).UnlockAll();
            _views.Celebration.PlayYatzyAnim();
            Record();
            // The match keeps the celebration's time itself, so a celebration that never
            // reports its end cannot stall the match.
            Invoke(&GameController::SwitchTurn, kYatzyCelebrationTime);
            break;
        case MatchState::WatchingAd:
            break;
        case MatchState::Ended:
            Record();
            Invoke(&GameController::EndGame, kEndGameDelay);
            break;
    }
}

void GameController::SwitchTurn() {
    if (_settled) {
        return;
    }
    if (_mode == Save::PlayMode::Solo || _lastPlayerState != MatchState::PlayerTurn) {
        SetState(MatchState::PlayerTurn);
    } else {
        SetState(MatchState::OpponentTurn);
    }
}

void GameController::SwitchTurnToPlayer() {
    _views.Hud.SetPlayerTurn(kPlayer);
    ResetRollsPlayer();
    ScoreTable->SetScoresActive(kOpponent, false);
    _views.Hud.StartRollButtonAnimation();
}

void GameController::ResetRollsPlayer() {
    PlayerCup.UnlockAll();
    PlayerCup.RollCount = 3;
    ScoreTable->SetScoresActive(kPlayer, false);
    _views.Hud.SetWatchEarn(false);
    _views.Hud.SetRollButton(3, 0.0f);
    _playerMayRoll = true;
}

void GameController::SetTableSolo() {
    ScoreTable->SetTableSolo();
    _views.Bodies.SetCupShown(kOpponent, false);
}

std::array<int32_t, 5> GameController::RollValues(const DiceCup& cup, const ScoreSheet& sheet,
                                                  bool isBot) {
    const int32_t level = _store != nullptr ? _store->PlayerData().Level : 1;
    if (auto steered = _views.Rolls.HocusPocus(cup, kRollType, sheet, level, isBot)) {
        return *steered;
    }
    return _views.Rolls.RegularRoll();
}

void GameController::RollPlayer() {
    // The roll button only exists in the player's own turn; a stray press (a key, a late tap)
    // between a choice and the next turn's fresh rolls must not roll the dice.
    const bool playersTurn = _state == MatchState::PlayerTurn || _state == MatchState::WatchingAd;
    if (!PlayerSheet || _settled || _forfeited || !playersTurn || !_playerMayRoll) {
        return;
    }
    LastClickTime = 0.0f;
    _views.Hud.CancelButtonInvoke();
    SoundManager::PlayAudio(Audio::RollButton);
    if (PlayerCup.RollCount <= 0) {
        if (WatchEarn <= 0) {
            PlayerCup.UnlockAfterTime(kButtonReturnTime);
        } else if (PlayerCup.IsAllLocked()) {
            return;
        } else {
            SetState(MatchState::WatchingAd);
            std::weak_ptr<const void> alive = Lifetime();
            _views.Ads.ShowRewarded([this, alive] {
                if (!alive.expired()) {
                    OnWatchEarnComplete();
                }
            });
        }
    } else {
        if (PlayerCup.IsAllLocked()) {
            return;
        }
        if (PlayerCup.RollCount < 3) {
            RaiseChoice(kPlayer, PlayerCup, ScoreCategory::Undefined);
        }
        PlayerCup.SetDieUIActive(true);
        PlayerCup.RollCount -= 1;
        _views.Hud.SetRollButton(PlayerCup.RollCount, kButtonReturnTime);
        ScoreTable->SetScoresActive(kPlayer, false);
        _tableClickable = false;
        PlayerCup.Roll(RollValues(PlayerCup, *PlayerSheet, false));
        if (PlayerCup.RollCount == 0) {
            if (_views.Tutorial.IsTutorial() || !_views.Ads.IsRewardedLoaded()) {
                PlayerCup.SetDiceButtons(false);
                PlayerCup.UnlockAfterTime(kButtonReturnTime);
                // Nothing is on offer this turn, whatever an earlier turn left.
                WatchEarn = 0;
            } else {
                // The dice stay clickable so that the player can choose what an extra roll keeps.
                _views.Hud.SetWatchEarn(true);
                WatchEarn = 3;
            }
        }
        Record();
    }
    OnRollPlayer().Emit();
}

void GameController::OnWatchEarnComplete() {
    // A reward that arrives after the turn has moved on pays nothing.
    if (_state != MatchState::WatchingAd || _settled) {
        return;
    }
    Events::Raise(_settings.Events, Events::AdWatched{Events::AdPlacement::ExtraRoll});
    PlayerCup.Roll(RollValues(PlayerCup, *PlayerSheet, false));
    WatchEarn -= 1;
    _views.Hud.SetRollButton(WatchEarn, 0.0f);
    SetState(MatchState::PlayerTurn, true);
    if (_state != MatchState::PlayerTurn) {
        return;
    }
    PlayerCup.SetDieUIActive(true);
    ScoreTable->SetScoresActive(kPlayer, false);
    _tableClickable = false;
    _views.Hud.SetRollButton(WatchEarn, kButtonReturnTime);
    Record();
}

void GameController::OnRollEndedPlayer() {
    ScoreTable->FillTable(*PlayerSheet, PlayerCup, kPlayer);
    ScoreTable->SetScoresActive(kPlayer, true);
    _tableClickable = true;
    OnPlayerRollEnded().Emit();
    if (PlayerCup.RollCount > 0) {
        PlayerCup.SetDiceButtons(true);
    }
}

bool GameController::IsOpenChoice(ScoreCategory category) const {
    return BelongsTo(category, _yatzyType) && !PlayerSheet->IsScoreRecorded(category);
}

void GameController::OnScoreChosen(ScoreCategory category) {
    // A tap that is not an open category of this sheet (a stale or doubled tap) would pass the
    // turn without scoring, or fill a row the variant does not have.
    if (!_tableClickable || _settled || _forfeited || !PlayerSheet || !IsOpenChoice(category)) {
        return;
    }
    LastClickTime = 0.0f;
    _views.Hud.CancelButtonInvoke();
    _tableClickable = false;
    _playerMayRoll = false;
    RaiseChoice(kPlayer, PlayerCup, category);
    const int32_t score = PlayerSheet->GetCategoryScore(category, PlayerCup);
    GiveYatzyBonus(*PlayerSheet, PlayerCup, kPlayer);
    ScoreTable->RecordScore(kPlayer, category, score);
    PlayerSheet->RecordScore(category, score);
    ScoreTable->SetUpperTotal(kPlayer, PlayerSheet->UpperSectionTotal(),
                              PlayerSheet->UpperSectionBonus());
    _views.Hud.SetScoreText(kPlayer, PlayerSheet->GrandTotal());
    ScoreTable->SetScoresActive(kPlayer, false);
    _views.Hud.HideRollButton();
    StartCoroutine(AnimateScore(kPlayer, category));
    if (category == ScoreCategory::Yatzy && PlayerCup.IsAllSame()) {
        SetState(MatchState::ScoredYatzy);
    } else {
        SwitchTurn();
    }
    OnPlayerChooseScore().Emit();
}

void GameController::GiveYatzyBonus(ScoreSheet& sheet, const DiceCup& cup, int side) {
    if (GrantExtraYatzyBonus(sheet, cup)) {
        _views.Hud.SetYatzyBonusText(side, sheet.Bonus);
    }
}

Engine::Task GameController::AnimateScore(int side, ScoreCategory category) {
    SoundManager::PlayAudio(Audio::ScoreSelect);
    const Engine::Vec3 target = ScoreTable->GetScorePos(category, side);
    for (int i = 0; i < 5; ++i) {
        std::function<void()> arrived;
        if (i == 0) {
            std::weak_ptr<const void> alive = Lifetime();
            arrived = [this, alive, target] {
                if (!alive.expired()) {
                    ScoreTable->PlayScoreEffect(target);
                }
            };
        }
        _views.Bodies.FlyToScore(side, i, target, std::move(arrived));
        co_await Engine::WaitForSeconds(kDieFlightStagger);
    }
    SoundManager::PlayAudio(Audio::ScoreSelectFX);
}

void GameController::RollAI() {
    if (_settled || !OpponentSheet) {
        return;
    }
    OpponentCup.SetDieUIActive(true);
    OpponentCup.RollCount -= 1;
    ScoreTable->SetScoresActive(kOpponent, false);
    OpponentCup.Roll(RollValues(OpponentCup, *OpponentSheet, true));
    // Decided at once on the new values, while the dice still animate.
    const Result& decision = Bot->Decide(*OpponentSheet, OpponentCup);
    _botResult = {decision.Type, decision.Category, decision.Value, {}};
    if (decision.KeepInfo != nullptr) {
        _botResult.Hold = decision.KeepInfo->Indexes;
    }
    Record();
}

void GameController::OnBotRollEnded() {
    StartCoroutine(BotDiceLock(_botResult));
}

Engine::Task GameController::BotDiceLock(BotDecision decision) {
    ScoreTable->SetScoresActive(kOpponent, true);
    ScoreTable->FillTable(*OpponentSheet, OpponentCup, kOpponent);
    if (OpponentCup.RollCount > 0 && decision.Type != ResultType::Pick) {
        const float w = DelayRandom().Range(0.2f, 0.6f);
        for (DiceUI& die : OpponentCup.Die) {
            const bool hold = std::ranges::find(decision.Hold, die.Index) != decision.Hold.end();
            if (hold == die.IsLocked()) {
                continue;
            }
            die.State = hold ? DiceState::Locked : DiceState::Default;
            die.SetLock();
            SoundManager::PlayAudio(hold ? Audio::DiceLockOpponent : Audio::DiceRelease);
            co_await Engine::WaitForSeconds(w);
        }
        co_await Engine::WaitForSeconds(BetweenRollsTime);
        RollAI();
        co_return;
    }
    co_await Engine::WaitForSeconds(BetweenRollsTime);
    if (_settled) {
        co_return;
    }
    RaiseChoice(kOpponent, OpponentCup, decision.Category);
    OpponentCup.UnlockAll();
    GiveYatzyBonus(*OpponentSheet, OpponentCup, kOpponent);
    const auto value = static_cast<int32_t>(decision.Value);
    OpponentSheet->RecordScore(decision.Category, value);
    _views.Hud.SetScoreText(kOpponent, OpponentSheet->GrandTotal());
    StartCoroutine(AnimateScore(kOpponent, decision.Category));
    ScoreTable->SetUpperTotal(kOpponent, OpponentSheet->UpperSectionTotal(),
                              OpponentSheet->UpperSectionBonus());
    ScoreTable->RecordScore(kOpponent, decision.Category, value);
    ScoreTable->ShowLastMoveIndicator(decision.Category);
    if (decision.Category == ScoreCategory::Yatzy && OpponentCup.IsAllSame()) {
        SetState(MatchState::ScoredYatzy);
    } else {
        SetState(MatchState::PlayerTurn);
    }
}

void GameController::EndGame() {
    if (_settled || _forfeited) {
        return;
    }
    _settled = true;
    // Settled early (the developer key), nothing of the match may carry on behind the panel.
    if (_state != MatchState::Ended) {
        StopAllCoroutines();
    }
    CancelInvoke();
    _tableClickable = false;
    _state = MatchState::Ended;

    const Save::GameData& game = GameRecord();
    MatchTotals totals;
    totals.Mode = _mode;
    totals.PlayerTotal = PlayerSheet ? PlayerSheet->GrandTotal() : 0;
    totals.OpponentTotal = OpponentSheet ? OpponentSheet->GrandTotal() : 0;
    totals.Bet = game.Bet;
    totals.Target = game.Score;
    totals.Reward = game.Reward;
    Settlement settlement = DecideSettlement(totals);
    ReportOutcome(settlement, _settings.Events);
    if (_store != nullptr) {
        PayGold(settlement, _store->PlayerData());
    }
    SoundManager::PlayAudio(settlement.Result.Winner == 0 ? Audio::YouWin : Audio::YouLose);
    if (_store != nullptr) {
        settlement.Result.LevelReached =
            RecordProgress(settlement, _mode, _store->PlayerData(), _store->StatsData());
        // What the panel is about to say was won is on its way to the disk first.
        _store->SaveOutcome();
    }
    if (_settings.Recorder != nullptr) {
        _settings.Recorder->Ended();
    }
    _views.EndPanel.ShowWinLose(settlement.Result);
}

uint8_t GameController::PlayerLocks() const {
    uint8_t locks = 0;
    for (const DiceUI& die : PlayerCup.Die) {
        if (die.IsLocked()) {
            locks |= static_cast<uint8_t>(1u << die.Index);
        }
    }
    return locks;
}

SavedMatch GameController::Snapshot() {
    const Save::GameData& game = GameRecord();
    SavedMatch m;
    m.Mode = _mode;
    m.Variant = _yatzyType;
    m.Diff = game.Diff;
    m.Bet = InfNumber::ToInt(game.Bet);
    m.Target = game.Score;
    m.Reward = game.Reward;
    m.RoomId = game.RoomId;
    m.StartingPlayer = game.StartingPlayer;
    m.OpponentName = game.OpponentName.value_or("");
    m.OpponentAvatarIndex = game.OpponentAvatarIndex;
    m.OpponentMale = game.OpponentMale;
    if (_store != nullptr) {
        m.Level = _store->PlayerData().Level;
        m.Experience = _store->PlayerData().Experience;
        m.Gold = _store->PlayerData().Gold;
    }
    m.Played = _playedBefore;
    const bool solo = _mode == Save::PlayMode::Solo;
    const bool playerDone = PlayerSheet && PlayerSheet->IsCompleted();
    const bool opponentDone = solo || (OpponentSheet && OpponentSheet->IsCompleted());
    // Where the match goes next: after a Yatzy, the turn it passes to.
    MatchState next = _state;
    if (_state == MatchState::ScoredYatzy) {
        next = solo || _lastPlayerState != MatchState::PlayerTurn ? MatchState::PlayerTurn
                                                                  : MatchState::OpponentTurn;
    }
    bool playerRolled = false;
    bool opponentRolled = false;
    if (_state == MatchState::Ended || (playerDone && opponentDone)) {
        m.Turn = SavedMatch::Phase::Settling;
    } else if (next == MatchState::OpponentTurn) {
        m.Turn = SavedMatch::Phase::OpponentTurn;
        opponentRolled = _state == MatchState::OpponentTurn && OpponentCup.RollCount < 3;
    } else {
        m.Turn = SavedMatch::Phase::PlayerTurn;
        // Between a choice and the next turn's fresh rolls the dice are the last turn's.
        playerRolled = _state != MatchState::ScoredYatzy && _playerMayRoll &&
                       PlayerCup.RollCount < TurnRolls();
    }
    m.Rolled = playerRolled || opponentRolled;
    m.WatchEarn = playerRolled && PlayerCup.RollCount == 0 ? WatchEarn : 0;
    m.Player = SideOf(PlayerSheet.get(), PlayerCup, playerRolled);
    m.Opponent = SideOf(OpponentSheet.get(), OpponentCup, opponentRolled);
    if (_settings.Rolls != nullptr) {
        m.RollRandom = _settings.Rolls->State();
    }
    m.DelayRandom = DelayRandom().State();
    if (_views.Tutorial.IsTutorial()) {
        m.Tutorial = _views.Tutorial.LessonStep();
    }
    return m;
}

void GameController::KeepLessonStep() {
    Record(true);
}

int32_t GameController::TurnRolls() const {
    const bool firstTurn = PlayerSheet == nullptr || PlayerSheet->FilledCategoryCount() == 0;
    return _views.Tutorial.IsTutorial() && firstTurn ? 1 : 3;
}

void GameController::Forfeit() {
    if (_settled || _forfeited) {
        return;
    }
    _forfeited = true;
    _tableClickable = false;
    // Nothing of the match may step on (and save itself again) while the menu loads.
    StopAllCoroutines();
    CancelInvoke();
    PlayerCup.CancelPending();
    OpponentCup.CancelPending();
    if (_settings.Recorder != nullptr) {
        _settings.Recorder->Ended();
    }
}

void GameController::Record(bool lessonStep) {
    _recordedLocks = PlayerLocks();
    if (_settings.Recorder == nullptr || _settled || _forfeited) {
        return;
    }
    // Within a step of the lesson the match stays kept as the step began: the step is begun
    // again from there, and its dice are those it asks the player about.
    if (_views.Tutorial.IsTutorial() && _views.Tutorial.LessonRunning() && !lessonStep) {
        return;
    }
    _settings.Recorder->Record(Snapshot());
}

void GameController::GoOn(const SavedMatch& saved) {
    // The sheets as they were, on the table and the panels too.
    auto fill = [this](ScoreSheet& sheet, const SavedMatch::Side& side, int who) {
        for (ScoreCategory category : CategoriesOf(_yatzyType)) {
            const int32_t score = side.Scores[static_cast<size_t>(category)];
            if (score >= 0) {
                sheet.RecordScore(category, score);
                ScoreTable->RecordScore(who, category, score);
            }
        }
        sheet.Bonus = side.Bonus;
        if (side.Bonus > 0) {
            _views.Hud.SetYatzyBonusText(who, side.Bonus);
        }
        ScoreTable->SetUpperTotal(who, sheet.UpperSectionTotal(), sheet.UpperSectionBonus());
        _views.Hud.SetScoreText(who, sheet.GrandTotal());
    };
    fill(*PlayerSheet, saved.Player, kPlayer);
    if (OpponentSheet) {
        fill(*OpponentSheet, saved.Opponent, kOpponent);
    }
    if (_settings.Rolls != nullptr) {
        _settings.Rolls->SetState(saved.RollRandom);
    }
    DelayRandom().SetState(saved.DelayRandom);
    WatchEarn = saved.WatchEarn;

    switch (saved.Turn) {
        case SavedMatch::Phase::Settling:
            SetState(MatchState::Ended);
            break;
        case SavedMatch::Phase::OpponentTurn:
            _lastPlayerState = MatchState::OpponentTurn;
            // As after the player's choice: no roll button until the player's turn.
            _views.Hud.HideRollButton();
            if (!saved.Rolled || !OpponentSheet) {
                SetState(MatchState::OpponentTurn);
                break;
            }
            _state = MatchState::OpponentTurn;
            PlayerCup.SetDiceButtons(false);
            _views.Hud.SetPlayerTurn(kOpponent);
            PlaceDice(OpponentCup, saved.Opponent);
            {
                // The bot decides the same on the same sheet and dice.
                const Result& decision = Bot->Decide(*OpponentSheet, OpponentCup);
                _botResult = {decision.Type, decision.Category, decision.Value, {}};
                if (decision.KeepInfo != nullptr) {
                    _botResult.Hold = decision.KeepInfo->Indexes;
                }
            }
            OnBotRollEnded();
            break;
        case SavedMatch::Phase::PlayerTurn:
            _state = MatchState::PlayerTurn;
            _lastPlayerState = MatchState::PlayerTurn;
            _views.Hud.SetPlayerTurn(kPlayer);
            if (OpponentSheet) {
                ScoreTable->SetScoresActive(kOpponent, false);
            }
            if (!saved.Rolled) {
                ResetRollsPlayer();
                if (TurnRolls() != 3) {
                    PlayerCup.RollCount = TurnRolls();
                    _views.Hud.SetRollButton(PlayerCup.RollCount, 0.0f);
                }
                _views.Hud.StartRollButtonAnimation();
                Record();
                break;
            }
            PlaceDice(PlayerCup, saved.Player);
            _playerMayRoll = true;
            if (PlayerCup.RollCount > 0) {
                _views.Hud.SetRollButton(PlayerCup.RollCount, 0.0f);
            } else if (WatchEarn > 0) {
                _views.Hud.SetWatchEarn(true);
                if (WatchEarn < 3) {
                    _views.Hud.SetRollButton(WatchEarn, 0.0f);
                }
            } else {
                _views.Hud.HideRollButton();
            }
            _recordedLocks = PlayerLocks();
            OnRollEndedPlayer();
            break;
    }
}

}  // namespace Tesk::App
