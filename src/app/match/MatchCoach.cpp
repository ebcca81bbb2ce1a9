#include "app/match/MatchCoach.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

#include "app/match/CoachTables.h"
#include "app/match/ScoreCard.h"
#include "app/match/ScoreTable.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using SceneKit::Localized;
namespace Colors = Theme::Colors;

// One decimal, as the game writes its other figures ("x1.5").
std::string OneDecimal(double value) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1).ptr;
    return {buffer, end};
}

void SetGroupShown(UI::CanvasGroup* group, bool shown) {
    if (group != nullptr) {
        group->Interactable = shown;
        group->BlocksRaycasts = shown;
    }
}

}  // namespace

void MatchCoach::Start() {
    _active = _tables != nullptr && CoachTables::IsOn(_store) && !_tutorial.IsTutorial();
    if (_active) {
        // Usually there already: asked for when the switch went on, or by an earlier match.
        _tables->Request(_game.Variant());
    }
}

void MatchCoach::OnEnable() {
    _choices =
        GameController::OnChoice().Connect([this](const MatchChoice& choice) { OnChoice(choice); });
}

void MatchCoach::OnDisable() {
    _choices.Disconnect();
}

void MatchCoach::OnChoice(const MatchChoice& choice) {
    if (!_active || choice.Sheet == nullptr) {
        return;
    }
    const CoachChoice made =
        choice.Category == ScoreCategory::Undefined
            ? CoachChoice::HoldOf(*choice.Sheet, choice.Dice, choice.RollsLeft, choice.Hold)
            : CoachChoice::CategoryOf(*choice.Sheet, choice.Dice, choice.RollsLeft,
                                      choice.Category);
    if (choice.Side != 0) {
        _opponentChoice = made;
        _opponentVerdict.reset();
        _opponentAsked = false;
        ArmHalo(choice.Category);
        return;
    }
    _pending = _ledger.Add(made);
}

void MatchCoach::Update() {
    if (!_active) {
        return;
    }
    if (!_coach) {
        const OptimalTable* table = _tables->Ready(_game.Variant());
        if (table == nullptr) {
            return;
        }
        _coach.emplace(*table);
    }
    _ledger.JudgePending(*_coach);
    if (_opponentChoice && !_opponentVerdict) {
        _opponentVerdict = _coach->Judge(*_opponentChoice);
        if (_opponentAsked) {
            ShowOpponent();
        }
    }
    if (_pending) {
        const size_t index = *_pending;
        _pending.reset();
        // Shown only while it is still the player's latest choice.
        if (const auto verdict = _ledger.VerdictOf(index);
            verdict && index + 1 == _ledger.Count()) {
            _shownChoice = _ledger.ChoiceAt(index);
            Present(*verdict, 0);
        }
    }
    if (!_summaryWritten && _game.State() == MatchState::Ended) {
        _summaryWritten = true;
        // The end panel says it all now; nothing of the last turn lingers at its edge.
        CancelInvoke(&MatchCoach::Hide);
        Hide();
        const std::string line = Summary();
        for (UI::Text* text : _p.Summaries) {
            if (text != nullptr) {
                text->String = line;
                text->GetGameObject().SetActive(true);
            }
        }
    }
}

void MatchCoach::Present(const CoachVerdict& verdict, int side) {
    _shown = verdict;
    _shownSide = side;
    HideTip();
    if (_p.Badge == nullptr) {
        return;
    }
    const bool best = verdict.WasBest();
    if (_p.BadgeText != nullptr) {
        // U+2212, the minus the game writes losses with.
        _p.BadgeText->String = best ? "" : "\xE2\x88\x92" + OneDecimal(verdict.Loss);
    }
    if (_p.Tick != nullptr) {
        _p.Tick->GetGameObject().SetActive(best);
    }
    if (_p.BadgeFace != nullptr) {
        _p.BadgeFace->Color = side == 0 ? Colors::Player : Colors::Opponent;
    }
    _p.Badge->GetGameObject().SetActive(true);
    SetGroupShown(_p.Badge, true);
    Tweens().Kill(_p.Badge->GetGameObject());
    Tweens().Fade(*_p.Badge, 1.0f, kFadeIn).SetEase(Engine::Ease::OutQuad);
    CancelInvoke(&MatchCoach::Hide);
    Invoke(&MatchCoach::Hide, kShowTime);
}

void MatchCoach::Hide() {
    _shown.reset();
    HideTip();
    if (_p.Badge != nullptr) {
        SetGroupShown(_p.Badge, false);
        Tweens().Kill(_p.Badge->GetGameObject());
        Tweens().Fade(*_p.Badge, 0.0f, kFadeOut).SetEase(Engine::Ease::InQuad);
    }
}

void MatchCoach::HideTip() {
    StopPulse();
    CancelInvoke(&MatchCoach::HideTip);
    if (_p.Tip != nullptr && _p.Tip->GetGameObject().ActiveSelf()) {
        Tweens().Kill(_p.Tip->GetGameObject());
        _p.Tip->Alpha = 0.0f;
        _p.Tip->GetGameObject().SetActive(false);
    }
}

void MatchCoach::ShowBest() {
    if (!_shown || !_shownChoice) {
        return;
    }
    const CoachVerdict verdict = *_shown;
    if (_p.Tip != nullptr) {
        if (_p.TipText != nullptr) {
            _p.TipText->String = BestText(verdict, *_shownChoice);
        }
        _p.Tip->GetGameObject().SetActive(true);
        Tweens().Kill(_p.Tip->GetGameObject());
        Tweens().Fade(*_p.Tip, 1.0f, kFadeIn).SetEase(Engine::Ease::OutQuad);
    }
    StopPulse();
    if (!verdict.Best.IsHold()) {
        if (ScoreCard* card = CardOf(verdict.Best.Category)) {
            card->StartHintAnimation();
            _pulsing = verdict.Best.Category;
        }
    }
    CancelInvoke(&MatchCoach::Hide);
    Invoke(&MatchCoach::Hide, kTipTime);
}

void MatchCoach::ShowOpponent() {
    if (!_opponentChoice) {
        return;
    }
    // Asked before the table has arrived: answered when it does.
    _opponentAsked = !_opponentVerdict;
    if (!_opponentVerdict) {
        return;
    }
    _shownChoice = _opponentChoice;
    Present(*_opponentVerdict, 1);
    ShowBest();
}

void MatchCoach::StopPulse() {
    if (_pulsing == ScoreCategory::Undefined) {
        return;
    }
    if (ScoreCard* card = CardOf(_pulsing)) {
        card->DisableHint();
    }
    _pulsing = ScoreCategory::Undefined;
}

void MatchCoach::ArmHalo(ScoreCategory category) {
    ScoreTable* table = Table();
    UI::Image* halo = table != nullptr ? table->GetLastMoveIndicator(category) : nullptr;
    if (halo == nullptr) {
        return;
    }
    halo->RaycastTarget = true;
    if (halo->GetGameObject().GetComponent<UI::Button>() == nullptr) {
        auto& button = halo->GetGameObject().AddComponent<UI::Button>();
        button.OnClick.AddListener(*this, [this] { ShowOpponent(); });
    }
}

ScoreTable* MatchCoach::Table() const {
    for (ScoreTable* table : _p.Tables) {
        if (table != nullptr && table->Type() == _game.Variant()) {
            return table;
        }
    }
    return nullptr;
}

ScoreCard* MatchCoach::CardOf(ScoreCategory category) const {
    if (ScoreTable* table = Table()) {
        for (ScoreCard* card : table->ScoreCards) {
            if (card->Category == category) {
                return card;
            }
        }
    }
    return nullptr;
}

std::string MatchCoach::BestText(const CoachVerdict& verdict, const CoachChoice& choice) const {
    std::string move;
    if (verdict.Best.IsHold()) {
        std::vector<int32_t> kept;
        for (size_t i = 0; i < 5; ++i) {
            if ((verdict.Best.Hold >> i & 1u) != 0) {
                kept.push_back(choice.Dice[i]);
            }
        }
        std::ranges::sort(kept, std::greater<>());
        std::string faces;
        for (int32_t face : kept) {
            faces += (faces.empty() ? "" : " ") + std::to_string(face);
        }
        move = kept.empty() ? Localized("coachRollAll")
                            : Localization::FormatText(Localized("coachKeep"), {faces});
    } else if (ScoreCard* card = CardOf(verdict.Best.Category)) {
        if (GameObject* label = card->GetGameObject().Find("Label")) {
            if (const auto* text = label->GetComponent<UI::Text>()) {
                move = text->String;
            }
        }
    }
    return Localization::FormatText(Localized("coachBest"), {move});
}

std::string MatchCoach::Summary() const {
    if (!_coach || !_ledger.AllJudged()) {
        return "";
    }
    return Localization::FormatText(
        Localized("coachSummary"),
        {OneDecimal(_ledger.GivenAway()), OneDecimal(_coach->ExpectedFromStart())});
}

MatchCoach* BuildMatchCoach(Engine::World& world, GameObject& area, GameController& game,
                            CoachTables* tables, Save::SaveGame* store, const ITutorial& tutorial,
                            std::array<ScoreTable*, 2> scoreTables,
                            std::array<GameObject*, 2> endPanels) {
    using namespace SceneKit;
    if (tables == nullptr || !CoachTables::IsOn(store) || tutorial.IsTutorial()) {
        return nullptr;
    }
    MatchCoach::Parts parts;
    parts.Tables = scoreTables;

    GameObject& badge = MakeElement(world, area, "Badge", {0, 0}, {160, 130});
    parts.Badge = &badge.AddComponent<UI::CanvasGroup>();
    parts.Badge->Alpha = 0.0f;
    parts.BadgeFace =
        &AddFrame(badge, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Player);
    parts.BadgeButton = &badge.AddComponent<UI::Button>();
    UI::Text& text =
        AddText(MakeElement(world, badge, "Text", {0, 6}, {150, 100}), "", Theme::TextSize::Body);
    text.Color = Colors::OnSide;
    text.RaycastTarget = false;
    parts.BadgeText = &text;
    GameObject& tick = MakeElement(world, badge, "Tick", {0, 4}, {84, 84});
    parts.Tick = &AddImage(tick, "menu/check");
    parts.Tick->RaycastTarget = false;
    tick.SetActive(false);
    badge.SetActive(false);

    // Above the badge, right-aligned with it, over the sheet's lower corner while asked for.
    GameObject& tip = MakeElement(world, area, "Tip", {-290, 150}, {740, 120});
    parts.Tip = &tip.AddComponent<UI::CanvasGroup>();
    parts.Tip->Alpha = 0.0f;
    parts.Tip->BlocksRaycasts = false;
    AddFrame(tip, Theme::Art::Card, Theme::Art::CardBorder, Colors::Card).RaycastTarget = false;
    AddShadow(world, tip);
    UI::Text& tipText =
        AddText(MakeElement(world, tip, "Text", {0, 4}, {690, 100}), "", Theme::TextSize::Body);
    tipText.Color = Colors::Ink;
    tipText.RaycastTarget = false;
    parts.TipText = &tipText;
    tip.SetActive(false);

    for (size_t i = 0; i < endPanels.size(); ++i) {
        GameObject* card = endPanels[i] != nullptr ? endPanels[i]->Find("Panel") : nullptr;
        if (card == nullptr) {
            continue;
        }
        // Under the play-again button, in the card's lower margin.
        UI::Text& line = AddText(MakeElement(world, *card, "CoachLine", {0, -640}, {880, 50}), "",
                                 Theme::TextSize::Caption);
        line.Color = Colors::InkMuted;
        line.RaycastTarget = false;
        line.GetGameObject().SetActive(false);
        parts.Summaries[i] = &line;
    }

    auto& coach = area.AddComponent<MatchCoach>(game, tables, store, tutorial, parts);
    parts.BadgeButton->OnClick.AddListener(coach, [&coach] { coach.ShowBest(); });
    return &coach;
}

}  // namespace Tesk::App
