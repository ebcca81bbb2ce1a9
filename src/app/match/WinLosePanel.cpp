#include "app/match/WinLosePanel.h"

#include <charconv>
#include <string>

#include "app/shell/SceneRouter.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ShownName.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using namespace App::SceneKit;
namespace Colors = App::Theme::Colors;
namespace TextSize = App::Theme::TextSize;

std::string Shortest(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void WinLosePanel::Awake() {
    Popup::Awake();
    if (_f.MenuButton != nullptr) {
        _f.MenuButton->OnClick.AddListener(*this, [this] { LoadMenu(); });
    }
    if (_f.NewGameButton != nullptr) {
        if (auto* button = _f.NewGameButton->GetComponent<UI::Button>()) {
            button->OnClick.AddListener(*this, [this] { NewGame(); });
        }
    }
}

void WinLosePanel::OnDisable() {
    StopAnimations();
    Popup::OnDisable();
}

void WinLosePanel::Show(const MatchResult& result) {
    const bool versus = _mode == Save::PlayMode::Multi;
    ShowSides(result, _context.Store, versus);
    ShowOutcome(result);
    if (_tutorial.IsTutorial()) {
        LayOutForTutorial();
    }
    Enter();
    ReportShown(result, _context.Store, versus);
}

void WinLosePanel::ShowSides(const MatchResult& result, Save::SaveGame* store, bool versus) {
    const Configuration::Configs* tables = _context.Tables;
    if (store != nullptr) {
        const std::string name = App::ShownName(store->PlayerData().PlayerName);
        if (_f.PlayerNames[0] != nullptr) {
            _f.PlayerNames[0]->String = name;
            App::FitOneLine(_f.PlayerNames[0], TextSize::Body, true);
        }
        if (tables) {
            _f.Avatars[0].Show(tables->Profiles().GetProfilSprite(store->PlayerData().AvatarIndex),
                               name, GetEngine().GetRenderer());
        }
    }
    if (_f.ScoreTexts[0] != nullptr) {
        _f.ScoreTexts[0]->String = std::to_string(result.Scores[0]);
    }
    if (versus) {
        if (store != nullptr) {
            const Save::GameData& game = store->GameData();
            const std::string name = App::ShownName(game.OpponentName.value_or(""));
            if (_f.PlayerNames[1] != nullptr) {
                _f.PlayerNames[1]->String = name;
                App::FitOneLine(_f.PlayerNames[1], TextSize::Body, true);
            }
            if (tables) {
                _f.Avatars[1].Show(tables->Profiles().GetSpriteAtIndex(game.OpponentAvatarIndex,
                                                                       game.OpponentMale),
                                   name, GetEngine().GetRenderer());
            }
        }
        if (_f.ScoreTexts[1] != nullptr) {
            _f.ScoreTexts[1]->String = std::to_string(result.Scores[1]);
        }
    } else {
        if (_f.RewardMultiplier != nullptr) {
            _f.RewardMultiplier->String =
                Localization::FormatText("x{0}", {Shortest(result.Multiplier)});
        }
        if (_f.Target != nullptr) {
            _f.Target->String = std::to_string(result.Target);
        }
    }
}

void WinLosePanel::ShowOutcome(const MatchResult& result) {
    StopAnimations();
    SetShown(_f.WinText, result.Winner == 0);
    SetShown(_f.Congrats, result.Winner == 0);
    SetShown(_f.LoseText, result.Winner == 1);
    SetShown(_f.TieText, result.Winner == -1);
    if (result.Winner == 0 && _f.WinText != nullptr) {
        Engine::Transform& t = _f.WinText->GetTransform();
        const Engine::Vec3 rest = t.LocalPosition;
        _winTween = Tweens()
                        .LocalMove(t, rest - Engine::Vec3(0, kWinBob, 0), kWinBobTime)
                        .SetEase(Engine::Ease::InOutSine)
                        .SetLoops(-1, Engine::LoopType::Yoyo);
    }

    if (_f.Gold != nullptr) {
        _f.Gold->String = Localization::FormatText("+{0}", {std::to_string(result.Gold)});
    }
    if (_f.Exp != nullptr) {
        _f.Exp->String = Localization::FormatText("+{0}", {std::to_string(result.Xp)});
    }

    if (_f.Light != nullptr) {
        _lightTween = Tweens().CreateSequence(this);
        _lightTween.Append(Tweens().Fade(*_f.Light, kLightLow, kLightStep))
            .Append(Tweens().Fade(*_f.Light, kLightHigh, kLightStep))
            .SetLoops(-1, Engine::LoopType::Restart);
        TurnLight();
    }
}

void WinLosePanel::LayOutForTutorial() {
    for (Engine::GameObject* box : _f.TutorialHidden) {
        SetShown(box, false);
    }
    if (_f.XpRect != nullptr) {
        if (auto* rect = _f.XpRect->GetComponent<UI::RectTransform>()) {
            rect->AnchoredPosition.x = 0.0f;
        }
    }
    SetShown(_f.NewGameButton, false);
    // With the target boxes gone the player's column stands alone: in the middle too.
    for (Engine::GameObject* part :
         {_f.Avatars[0].Tile != nullptr ? &_f.Avatars[0].Tile->GetGameObject() : nullptr,
          _f.PlayerNames[0] != nullptr ? &_f.PlayerNames[0]->GetGameObject() : nullptr,
          _f.ScoreTexts[0] != nullptr ? &_f.ScoreTexts[0]->GetGameObject() : nullptr}) {
        if (auto* rect = part != nullptr ? part->GetComponent<UI::RectTransform>() : nullptr) {
            rect->AnchoredPosition.x = 0.0f;
        }
    }
    // The one way on stands in the middle, under the experience it centres with.
    if (_f.MenuButton != nullptr) {
        if (auto* rect = _f.MenuButton->GetGameObject().GetComponent<UI::RectTransform>()) {
            rect->AnchoredPosition.x = 0.0f;
        }
    }
}

void WinLosePanel::ReportShown(const MatchResult& result, Save::SaveGame* store, bool versus) {
    const YatzyType variant =
        store != nullptr ? store->GameData().GameYatzyType : YatzyType::Yahtzee;
    Events::Raise(_context.Events,
                  Events::ResultShown{versus ? Save::PlayMode::Multi : Save::PlayMode::Solo,
                                      variant, result.Winner});
}

void WinLosePanel::TurnLight() {
    if (_f.Light == nullptr) {
        return;
    }
    _rotateTween = Tweens()
                       .Rotate(_f.Light->GetGameObject().GetTransform(),
                               {0, 0, static_cast<float>(_angle + kLightTurn)}, kLightStep,
                               Engine::RotateMode::FastBeyond360)
                       .SetEase(Engine::Ease::Linear)
                       .OnComplete([this] {
                           _angle += kLightTurn;
                           TurnLight();
                       });
}

void WinLosePanel::StopAnimations() {
    _winTween.Kill();
    _lightTween.Kill();
    _rotateTween.Kill();
}

void WinLosePanel::LoadMenu() {
    StopAnimations();
    _context.Router->Load(App::SceneId::Menu);
    Events::Raise(_context.Events, Events::ButtonPressed{Events::Button::BackToMenu});
}

void WinLosePanel::NewGame() {
    StopAnimations();
    _context.Router->Load(App::SceneId::Game);
    Events::Raise(_context.Events, Events::ButtonPressed{Events::Button::NewGame});
}

namespace {

/// A labelled value on the panel: "Label" over "Value".
UI::Text& MakeBox(Engine::World& world, Engine::GameObject& panel, const char* name,
                  const char* key, Engine::Vec2 at, Engine::GameObject** box) {
    Engine::GameObject& element = MakeElement(world, panel, name, at, {400, 170});
    AddFrame(element, App::Theme::Art::Card, 40.0f, Colors::Plain);
    AddText(MakeElement(world, element, "Label", {0, 44}, {380, 60}), Localized(key),
            TextSize::Caption)
        .Color = Colors::InkMuted;
    UI::Text& value =
        AddText(MakeElement(world, element, "Value", {0, -24}, {380, 90}), "", TextSize::Title);
    value.Color = Colors::Ink;
    *box = &element;
    return value;
}

void MakeColumn(Engine::World& world, Engine::GameObject& panel, const std::string& prefix, float x,
                WinLosePanel::Fields& f, int side) {
    Engine::GameObject& avatar = MakeElement(world, panel, prefix + "Avatar", {x, 250}, {150, 150});
    auto& a = f.Avatars[static_cast<size_t>(side)];
    a.Build(world, avatar);
    f.PlayerNames[static_cast<size_t>(side)] = &AddText(
        MakeElement(world, panel, prefix + "Name", {x, 130}, {380, 64}), "", TextSize::Body);
    f.PlayerNames[static_cast<size_t>(side)]->Color = side == 0 ? Colors::Player : Colors::Opponent;
    f.ScoreTexts[static_cast<size_t>(side)] = &AddText(
        MakeElement(world, panel, prefix + "Score", {x, 40}, {380, 100}), "0", TextSize::Title);
    f.ScoreTexts[static_cast<size_t>(side)]->Color = Colors::Ink;
}

}  // namespace

WinLosePanel& BuildWinLosePanel(Engine::World& world, Engine::GameObject& canvas,
                                Save::PlayMode mode, const ITutorial& tutorial,
                                App::AppContext& context) {
    const bool versus = mode == Save::PlayMode::Multi;
    Engine::GameObject& root =
        MakeStretched(world, canvas, versus ? "WinLoseMulti" : "WinLoseSolo");
    auto& layer = root.AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = MatchHud::kPanelLayer;
    auto& group = root.AddComponent<UI::CanvasGroup>();
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;
    WinLosePanel::Fields f;

    // The outcome heads the card, so at 9:16 it never lands on the score panels behind the
    // shade; the light turns behind it, over the card's top edge.
    Engine::GameObject& panel = MakeElement(world, root, "Panel", {0, -110}, {960, 1220});
    AddFrame(panel, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, panel);

    Engine::GameObject& light = MakeElement(world, panel, "Light", {0, 540}, {760, 760});
    f.Light = &AddImage(light, "match/light");
    f.Light->Color = {1, 1, 1, WinLosePanel::kLightHigh};
    f.Light->RaycastTarget = false;

    auto outcome = [&](const char* name, const char* key, Engine::Color color) {
        Engine::GameObject& o = MakeElement(world, panel, name, {0, 540}, {900, 160});
        AddText(o, Localized(key), TextSize::Celebration).Color = color;
        return &o;
    };
    // Gold would not read on the card; the win is written in the action colour.
    f.WinText = outcome("WinText", "youWin", Colors::Action);
    f.LoseText = outcome("LoseText", "youLose", Colors::Ink);
    f.TieText = outcome("TieText", "tie", Colors::Ink);
    f.LoseText->SetActive(false);
    f.TieText->SetActive(false);
    f.Congrats = &MakeElement(world, panel, "Congrats", {0, 395}, {880, 90});
    AddText(*f.Congrats, Localized(versus ? "congrats" : "targetReached"), TextSize::Title).Color =
        Colors::Ink;

    if (versus) {
        MakeColumn(world, panel, "Player", -230, f, 0);
        MakeColumn(world, panel, "Opponent", 230, f, 1);
    } else {
        MakeColumn(world, panel, "Player", -230, f, 0);
        Engine::GameObject* target = nullptr;
        Engine::GameObject* multiplier = nullptr;
        f.Target = &MakeBox(world, panel, "TargetBox", "target", {220, 200}, &target);
        f.RewardMultiplier =
            &MakeBox(world, panel, "MultiplierBox", "reward", {220, 10}, &multiplier);
        f.TutorialHidden[1] = target;
        f.TutorialHidden[2] = multiplier;
    }
    Engine::GameObject* gold = nullptr;
    f.Gold = &MakeBox(world, panel, "GoldBox", "gold", {-210, -210}, &gold);
    f.TutorialHidden[0] = gold;
    f.Exp = &MakeBox(world, panel, "XpBox", "experience", {210, -210}, &f.XpRect);

    f.MenuButton = &MakeButton(world, panel, "MenuButton", Localized("menu"), {-220, -420},
                               {400, 150}, ButtonRole::Plain);
    f.NewGameButton = &MakeButton(world, panel, "NewGameButton", Localized("newGame"), {220, -420},
                                  {400, 150}, ButtonRole::Action)
                           .GetGameObject();

    Popup::Parts parts;
    parts.Group = &group;
    auto& component = root.AddComponent<WinLosePanel>(parts, std::move(f), mode, tutorial, context);
    root.SetActive(false);
    return component;
}

}  // namespace Tesk::App
