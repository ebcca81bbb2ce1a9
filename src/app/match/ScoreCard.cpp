#include "app/match/ScoreCard.h"

#include <string>

#include "app/teach/InfoController.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tesk::App {
namespace {

constexpr float kFlashIn = 0.3f;
constexpr float kFlashOut = 1.0f;
constexpr float kHintStep = 1.0f;
constexpr float kHintOff = 0.5f;
constexpr float kBreathLow = 0.8f;

bool ValidSide(int player) {
    return player == 0 || player == 1;
}

size_t Side(int player) {
    return static_cast<size_t>(player);
}

}  // namespace

Signal<ScoreCategory>& ScoreCard::OnScoreChosen() {
    static Signal<ScoreCategory> signal;
    return signal;
}

ScoreCard::ScoreCard(ScoreCategory category, const Parts& parts)
    : Category(category),
      CategoryObject(parts.CategoryObject),
      Scores(parts.Scores),
      PlayerPressed(parts.PlayerPressed),
      PlayerButton(parts.PlayerButton),
      OpponentLastMove(parts.OpponentLastMove),
      _opponentPressed(parts.OpponentPressed),
      _hintLight(parts.HintLight),
      _pointLights(parts.PointLights),
      _rowButton(parts.RowButton),
      _infoButton(parts.InfoButton) {}

void ScoreCard::Awake() {
    if (_rowButton != nullptr) {
        _rowButton->OnClick.AddListener(*this, [this] { OnScoreClicked(); });
    }
    if (_infoButton != nullptr) {
        _infoButton->OnClick.AddListener(*this, [this] { OnInfoClicked(); });
    }
}

void ScoreCard::OnDisable() {
    CancelInvoke();
    // A breath cut short must not leave the preview dimmed when the row shows again.
    SetScore0Alpha1();
}

bool ScoreCard::HintsOn() const {
    return Store == nullptr || Store->PlayerData().HintsEnabled;
}

void ScoreCard::StopFade() {
    _fade.Kill();
}

void ScoreCard::SetScore(int player, int32_t score) {
    if (!ValidSide(player) || Recorded[Side(player)] || Scores[Side(player)] == nullptr) {
        return;
    }
    Scores[Side(player)]->String = std::to_string(score);
}

void ScoreCard::RecordScore(int player, int32_t score) {
    if (!ValidSide(player) || Recorded[Side(player)]) {
        return;
    }
    Recorded[Side(player)] = true;
    UI::Text* text = Scores[Side(player)];
    if (text == nullptr) {
        return;
    }
    text->String = std::to_string(score);
    text->GetGameObject().SetActive(true);
    if (player == 0) {
        StopFade();
        if (PlayerPressed != nullptr) {
            auto* from = PlayerPressed->GetGameObject().GetComponent<UI::RectTransform>();
            auto* to = text->GetGameObject().GetComponent<UI::RectTransform>();
            if (from != nullptr && to != nullptr) {
                to->AnchorMin = from->AnchorMin;
                to->AnchorMax = from->AnchorMax;
                to->Pivot = from->Pivot;
                to->SizeDelta = from->SizeDelta;
                to->AnchoredPosition = from->AnchoredPosition;
            }
            PlayerPressed->GetGameObject().SetActive(true);
        }
        if (PlayerButton != nullptr) {
            PlayerButton->GetGameObject().SetActive(false);
        }
        if (_rowButton != nullptr) {
            _rowButton->Interactable = false;
        }
    } else if (_opponentPressed != nullptr) {
        _opponentPressed->GetGameObject().SetActive(true);
    }
    text->Color = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    AnimateLight(player);
}

void ScoreCard::SetScoreTextActive(int player, bool b) {
    if (!ValidSide(player) || Recorded[Side(player)]) {
        return;
    }
    if (UI::Text* text = Scores[Side(player)]) {
        text->GetGameObject().SetActive(b);
    }
    if (player == 0) {
        if (PlayerButton != nullptr) {
            PlayerButton->GetGameObject().SetActive(b);
        }
        // A row the player cannot choose now looks it, instead of ignoring the tap.
        if (_rowButton != nullptr) {
            _rowButton->Interactable = b && Category != ScoreCategory::Undefined;
        }
    }
}

Engine::Vec3 ScoreCard::GetScorePos(int player) const {
    if (!ValidSide(player) || Scores[Side(player)] == nullptr) {
        return Engine::Vec3(0.0f);
    }
    const auto* rect = Scores[Side(player)]->GetGameObject().GetComponent<UI::RectTransform>();
    if (rect == nullptr) {
        return Engine::Vec3(0.0f);
    }
    const Engine::Vec2 centre = rect->LocalToCanvas(rect->LocalRect().Center());
    return Engine::Vec3(centre / UI::kCanvasUnitsPerWorldUnit, 0.0f);
}

void ScoreCard::OnScoreClicked() {
    if (Recorded[0] || Category == ScoreCategory::Undefined) {
        return;
    }
    OnScoreChosen().Emit(Category);
}

void ScoreCard::OnInfoClicked() {
    if (Category == ScoreCategory::Undefined) {
        return;
    }
    if (App::InfoController* info = App::InfoController::Instance()) {
        info->OnButtonClicked(Category);
    }
}

void ScoreCard::BreatheScores() {
    StopFade();
    UI::Text* text = Scores[0];
    if (text == nullptr || Recorded[0]) {
        return;
    }
    const float back = _breatheTime;
    _fade = Tweens()
                .Fade(*text, kBreathLow, _breatheTime)
                .SetEase(Engine::Ease::InOutSine)
                .SetAmbient();
    _fade.OnComplete([this, text, back] {
        _fade = Tweens().Fade(*text, 1.0f, back).SetEase(Engine::Ease::InOutSine).SetAmbient();
    });
}

void ScoreCard::SetScore0Alpha1() {
    StopFade();
    if (Scores[0] != nullptr) {
        Scores[0]->Color.a = 1.0f;
    }
}

void ScoreCard::StartHintAnimation() {
    if (!HintsOn() || _hintLight == nullptr) {
        return;
    }
    _hint.Kill();
    _hintLight->GetGameObject().SetActive(true);
    _hint = Tweens()
                .Fade(*_hintLight, 1.0f, kHintStep)
                .SetEase(Engine::Ease::InOutSine)
                .SetLoops(-1, Engine::LoopType::Yoyo)
                .SetAmbient();
}

void ScoreCard::DisableHint() {
    if (!HintsOn() || _hintLight == nullptr) {
        return;
    }
    _hint.Kill();
    _hint = Tweens().Fade(*_hintLight, 0.0f, kHintOff);
}

void ScoreCard::AnimateLight(int player) {
    if (!ValidSide(player) || _pointLights[Side(player)] == nullptr) {
        return;
    }
    UI::Image& light = *_pointLights[Side(player)];
    _flash[Side(player)].Kill();
    light.GetGameObject().SetActive(true);
    light.Color.a = 0.0f;
    _flash[Side(player)] = Tweens().Fade(light, 1.0f, kFlashIn).SetEase(Engine::Ease::OutQuad);
    _flash[Side(player)].OnComplete([this, player, &light] {
        _flash[Side(player)] = Tweens().Fade(light, 0.0f, kFlashOut).SetEase(Engine::Ease::InQuad);
        _flash[Side(player)].OnComplete([&light] { light.GetGameObject().SetActive(false); });
    });
}

}  // namespace Tesk::App
