#include "app/match/GameController.h"

#include <algorithm>

#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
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
    _yatzyType = game.GameYatzyType == YatzyType::Yatzy ? YatzyType::Yatzy : YatzyType::Yahtzee;
    if (_views.Tutorial.IsTutorial()) {
        PlayerCup.RollCount = 1;
        _views.Hud.SetRollButton(1, 0.0f);
    }
    const bool yatzy = _yatzyType == YatzyType::Yatzy;
    ScoreTable = yatzy ? &_views.YatzyTable : &_views.YahtzeeTable;
    _views.YatzyTable.SetShown(yatzy);
    _views.YahtzeeTable.SetShown(!yatzy);

    _mode = game.PlayModeType;
    if (_store != nullptr) {
        _store->StatsData().OnGameStarted(_mode);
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
    SetState(MatchState::Started);
}

void GameController::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    PlayerCup.Update(dt);
    OpponentCup.Update(dt);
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
    if (_settled) {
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
            Invoke(&GameController::RollAI, DelayRandom().Range(0.8f, 1.2f));
            break;
        case MatchState::ScoredYatzy:
            (_lastPlayerState == MatchState::PlayerTurn ? PlayerCup : OpponentCup).UnlockAll();
            _views.Celebration.PlayYatzyAnim();
            // The match keeps the celebration's time itself, so a celebration that never
            // reports its end cannot stall the match.
            Invoke(&GameController::SwitchTurn, kYatzyCelebrationTime);
            break;
        case MatchState::WatchingAd:
            break;
        case MatchState::Ended:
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
    if (!PlayerSheet || _settled || !playersTurn || !_playerMayRoll) {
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
    if (!_tableClickable || _settled || !PlayerSheet || !IsOpenChoice(category)) {
        return;
    }
    LastClickTime = 0.0f;
    _views.Hud.CancelButtonInvoke();
    _tableClickable = false;
    _playerMayRoll = false;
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
    if (_settled) {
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
    _views.EndPanel.ShowWinLose(settlement.Result);
}

}  // namespace Tesk::App
