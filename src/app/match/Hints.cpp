#include "app/match/Hints.h"

#include <algorithm>

#include "app/match/GameController.h"
#include "app/match/MatchHud.h"
#include "app/match/ScoreTable.h"
#include "core/save/SaveGame.h"

namespace Tesk::App {

ScoreTable& MatchHintViews::Table() const {
    return _game.Variant() == YatzyType::Yatzy ? _yatzy : _yahtzee;
}

void MatchHintViews::ResetTextColors() {
    Table().ResetTextColors();
}

void MatchHintViews::AnimateButtons() {
    Table().AnimateButtons();
}

bool MatchHintViews::StartCardHint(ScoreCategory category) {
    for (ScoreCard* card : Table().ScoreCards) {
        if (card->Category == category) {
            card->StartHintAnimation();
            return true;
        }
    }
    return false;
}

void MatchHintViews::StopCardHint(ScoreCategory category) {
    for (ScoreCard* card : Table().ScoreCards) {
        if (card->Category == category) {
            card->DisableHint();
            return;
        }
    }
}

void MatchHintViews::HintRoll() {
    _hud.HintRoll();
}

bool HintController::HintsEnabled() const {
    // Without a store (a scene built on its own) the record's default holds: hints on.
    return _store == nullptr || _store->PlayerData().HintsEnabled;
}

void HintController::Awake() {
    _hintTime = HintTimeFor(_store != nullptr ? _store->PlayerData().Level : 1);
}

void HintController::OnEnable() {
    _rollEnded = GameController::OnPlayerRollEnded().Connect([this] { PlayerRollEndedHandler(); });
    _roll = GameController::OnRollPlayer().Connect([this] { PlayerRollHandler(); });
    _chooseScore =
        GameController::OnPlayerChooseScore().Connect([this] { PlayerChooseScoreHandler(); });
}

void HintController::OnDisable() {
    _rollEnded.Disconnect();
    _roll.Disconnect();
    _chooseScore.Disconnect();
    _routine = {};
}

void HintController::StopRoutine() {
    if (_routine) {
        StopCoroutine(_routine);
        _routine = {};
    }
}

void HintController::PlayerRollEndedHandler() {
    StopRoutine();
    _routine = StartCoroutine(GiveHint());
}

void HintController::PlayerRollHandler() {
    Clear();
}

void HintController::PlayerChooseScoreHandler() {
    Clear();
}

void HintController::Clear() {
    _decidedForPlayer = false;
    DisableDiceHint();
    DisableScoreHint();
    StopRoutine();
}

Engine::Task HintController::GiveHint() {
    if (_tutorial.IsTutorial()) {
        co_await Engine::NextFrame{};
        co_return;
    }
    _views.ResetTextColors();
    while (true) {
        if (_gameCont.LastClickTime >= _hintTime) {
            if (HintsEnabled() && !_decidedForPlayer && _gameCont.PlayerSheet) {
                const Result& decision =
                    _gameCont.Bot->Decide(*_gameCont.PlayerSheet, _gameCont.PlayerCup);
                _playerResult = {decision.Type, decision.Category, {}};
                if (decision.KeepInfo != nullptr) {
                    _playerResult.Hold = decision.KeepInfo->Indexes;
                }
                _decidedForPlayer = true;
                HandleDecision(_playerResult);
            }
            if (_gameCont.PlayerCup.RollCount > 0 || _gameCont.WatchEarn > 0) {
                _views.HintRoll();
            }
            _gameCont.LastClickTime = 0.0f;
        }
        if (_gameCont.State() == MatchState::PlayerTurn) {
            _views.AnimateButtons();
        }
        co_await Engine::WaitForSeconds(kTick);
        _gameCont.LastClickTime += kTick;
    }
}

void HintController::HandleDecision(const Decision& result) {
    switch (result.Type) {
        case ResultType::Reroll:
            HintDices(result);
            break;
        case ResultType::Pick:
            HintScore(result);
            break;
        case ResultType::Undefined:
            break;
    }
}

void HintController::HintDices(const Decision& result) {
    for (DiceUI& die : _gameCont.PlayerCup.Die) {
        const bool hold = std::ranges::find(result.Hold, die.Index) != result.Hold.end();
        if (hold != die.IsLocked()) {
            die.StartHintAnimation();
        }
    }
}

void HintController::HintScore(const Decision& result) {
    _hintedCard =
        _views.StartCardHint(result.Category) ? result.Category : ScoreCategory::Undefined;
}

void HintController::DisableDiceHint() {
    if (!HintsEnabled()) {
        return;
    }
    for (DiceUI& die : _gameCont.PlayerCup.Die) {
        die.StopHintAnimation();
    }
}

void HintController::DisableScoreHint() {
    if (_hintedCard != ScoreCategory::Undefined) {
        _views.StopCardHint(_hintedCard);
        _hintedCard = ScoreCategory::Undefined;
    }
}

}  // namespace Tesk::App
