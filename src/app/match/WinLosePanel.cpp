#include "app/match/WinLosePanel.h"

#include <charconv>
#include <string>
#include <vector>

#include "app/match/MatchKeeper.h"
#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ShownName.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/match/LevelUnlocks.h"
#include "core/match/Stake.h"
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

using Audio = SoundManager::Audio;

std::string GoldText(int64_t amount) {
    return InfNumber(static_cast<double>(amount)).ToString();
}

UI::RectTransform* RectOf(Engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<UI::RectTransform>() : nullptr;
}

void PlaceAt(Engine::GameObject* object, Engine::Vec2 at, Engine::Vec2 size) {
    if (auto* rect = RectOf(object)) {
        rect->AnchoredPosition = at;
        rect->SizeDelta = size;
    }
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? name : ", " + name;
    }
    return text;
}

// The card's place in its shade, and where it waits while the sheet shows: past the canvas's
// right edge.
constexpr float kCardY = -180.0f;
constexpr float kAsideX = 1400.0f;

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
    if (_f.SheetButton != nullptr) {
        _f.SheetButton->OnClick.AddListener(*this, [this] { ShowSheet(); });
    }
    if (auto* back = _f.SheetView != nullptr ? _f.SheetView->GetComponent<UI::Button>() : nullptr) {
        back->OnClick.AddListener(*this, [this] { ShowResults(); });
    }
    if (_f.NoGold != nullptr) {
        _f.NoGold->CloseOnBack();
        _f.NoGold->SetPositiveButtonListener([this] { LoadMenu(); });
        _f.NoGold->SetNegaiveButtonListener([this] { _f.NoGold->Exit(); });
    }
}

void WinLosePanel::OnDisable() {
    StopAnimations();
    Popup::OnDisable();
}

void WinLosePanel::Show(const MatchResult& result) {
    const bool versus = _mode == Save::PlayMode::Multi;
    _leaving = false;
    _sheetShown = false;
    for (Engine::GameObject* part : {_f.Card, _f.CardShadow}) {
        if (part != nullptr) {
            part->GetTransform().LocalPosition.x = 0.0f;
        }
    }
    SetShown(_f.SheetView, false);
    SetShown(_f.Shade, true);
    ShowSides(result, _context.Store, versus);
    ShowOutcome(result);
    ShowGold(result);
    if (_tutorial.IsTutorial()) {
        LayOutForTutorial();
    }
    Enter();
    ShowLevelUp(result);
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
    const bool win = result.Winner == 0;
    SetShown(_f.WinText, win);
    SetShown(_f.Congrats, win);
    SetShown(_f.LoseText, result.Winner == 1);
    SetShown(_f.TieText, result.Winner == -1);
    if (_f.Note != nullptr) {
        _f.Note->GetGameObject().SetActive(!win);
        _f.Note->String = Localized(result.Winner == -1              ? "evenMatch"
                                    : _mode == Save::PlayMode::Multi ? "betterLuck"
                                                                     : "targetMissed");
    }
    // Rays and a bobbing title celebrate a win only; a loss or a tie is told plainly.
    SetShown(_f.Light != nullptr ? &_f.Light->GetGameObject() : nullptr, win);
    if (win && _f.WinText != nullptr) {
        Engine::Transform& t = _f.WinText->GetTransform();
        const Engine::Vec3 rest = t.LocalPosition;
        _winTween = Tweens()
                        .LocalMove(t, rest - Engine::Vec3(0, kWinBob, 0), kWinBobTime)
                        .SetEase(Engine::Ease::InOutSine)
                        .SetLoops(-1, Engine::LoopType::Yoyo)
                        .SetAmbient();
    }

    if (_f.Exp != nullptr) {
        _f.Exp->String = Localization::FormatText("+{0}", {std::to_string(result.Xp)});
    }

    if (win && _f.Light != nullptr) {
        _lightTween = Tweens().CreateSequence(this);
        _lightTween.Append(Tweens().Fade(*_f.Light, kLightLow, kLightStep))
            .Append(Tweens().Fade(*_f.Light, kLightHigh, kLightStep))
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetAmbient();
        TurnLight();
    }
}

void WinLosePanel::ShowGold(const MatchResult& result) {
    // The balance's change is what the player feels; what was paid and staked says why.
    const int64_t net = result.NetGold();
    const std::string change = net > 0   ? "+" + GoldText(net)
                               : net < 0 ? "\u2212" + GoldText(-net)
                                         : std::string("\u00B10");
    if (_f.Gold != nullptr) {
        _f.Gold->String = Localization::FormatText("<sprite=0> {0}", {change});
    }
    if (_f.GoldDetail == nullptr) {
        return;
    }
    const std::string paid = GoldText(result.Gold);
    const std::string stake = GoldText(result.Stake);
    if (result.Stake <= 0) {
        _f.GoldDetail->String =
            result.Gold > 0 ? Localization::FormatText(Localized("goldWon"), {paid}) : "";
    } else if (result.Winner == -1) {
        _f.GoldDetail->String = Localization::FormatText(Localized("goldBetBack"), {stake});
    } else if (result.Winner == 0 || result.Gold > 0) {
        _f.GoldDetail->String = Localization::FormatText(Localized("goldWonBet"), {paid, stake});
    } else {
        _f.GoldDetail->String = Localization::FormatText(Localized("goldBetLost"), {stake});
    }
    App::FitOneLine(_f.GoldDetail, TextSize::Caption, true);
}

void WinLosePanel::ShowLevelUp(const MatchResult& result) {
    _levelUpTween.Kill();
    const bool reached = result.LevelReached > 0;
    SetShown(_f.LevelUp, reached);
    if (!reached) {
        return;
    }
    if (_f.LevelUpTitle != nullptr) {
        _f.LevelUpTitle->String = Localization::FormatText(Localized("levelUpTitle"),
                                                           {std::to_string(result.LevelReached)});
    }
    std::vector<std::string> lines;
    if (const Configuration::Configs* tables = _context.Tables) {
        const LevelUnlocks unlocks =
            UnlocksAt(result.LevelReached, tables->Rooms(), tables->Dice());
        if (!unlocks.Rooms.empty()) {
            lines.push_back(
                Localization::FormatText(Localized("levelUpRooms"), {Joined(unlocks.Rooms)}));
        }
        if (!unlocks.Dice.empty()) {
            lines.push_back(
                Localization::FormatText(Localized("levelUpDice"), {Joined(unlocks.Dice)}));
        }
    }
    if (_f.LevelUpUnlocks != nullptr) {
        std::string text;
        for (const std::string& line : lines) {
            text += text.empty() ? line : "\n" + line;
        }
        _f.LevelUpUnlocks->String = text;
        _f.LevelUpUnlocks->GetGameObject().SetActive(!lines.empty());
    }
    // The banner is as tall as what it announces, its title always on top.
    const float height = lines.empty() ? 150.0f : 190.0f + 50.0f * static_cast<float>(lines.size());
    if (auto* rect = RectOf(_f.LevelUp)) {
        rect->SizeDelta.y = height;
    }
    if (_f.LevelUpTitle != nullptr) {
        if (auto* rect = RectOf(&_f.LevelUpTitle->GetGameObject())) {
            rect->AnchoredPosition.y = height / 2.0f - 75.0f;
        }
    }
    if (_f.LevelUpUnlocks != nullptr) {
        if (auto* rect = RectOf(&_f.LevelUpUnlocks->GetGameObject())) {
            rect->AnchoredPosition.y =
                height / 2.0f - 140.0f - 25.0f * static_cast<float>(lines.size());
            rect->SizeDelta.y = 50.0f * static_cast<float>(lines.size()) + 10.0f;
        }
    }
    if (_f.LevelUp == nullptr) {
        return;
    }
    // It drops in just after the card, with its own sound, so it reads as news.
    Engine::Transform& t = _f.LevelUp->GetTransform();
    t.LocalScale = Engine::Vec3(0.0f);
    _levelUpTween = Tweens()
                        .Scale(t, 1.0f, Theme::Motion::PopupIn)
                        .SetDelay(kLevelUpDelay)
                        .SetEase(Engine::Ease::OutBack)
                        .OnStart([] { SoundManager::PlayAudio(Audio::PopUp); });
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
    // The menu is the lesson's one way on: the main action, where play again stands otherwise.
    if (_f.MenuButton != nullptr) {
        Engine::GameObject& menu = _f.MenuButton->GetGameObject();
        if (const auto* again = RectOf(_f.NewGameButton)) {
            PlaceAt(&menu, again->AnchoredPosition, again->SizeDelta);
        }
        if (auto* face = menu.GetComponent<UI::Image>()) {
            face->Color = Colors::Action;
        }
        if (auto* label = menu.GetComponentInChildren<UI::Text>(true)) {
            label->Color = Colors::OnAction;
        }
    }
    if (_f.SheetButton != nullptr) {
        if (auto* rect = RectOf(&_f.SheetButton->GetGameObject())) {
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
                       .SetAmbient()
                       .OnComplete([this] {
                           _angle += kLightTurn;
                           TurnLight();
                       });
}

void WinLosePanel::StopAnimations() {
    _winTween.Kill();
    _lightTween.Kill();
    _rotateTween.Kill();
    _levelUpTween.Kill();
    for (Engine::TweenHandle& slide : _slideTweens) {
        slide.Kill();
    }
}

void WinLosePanel::LoadMenu() {
    if (_leaving) {
        return;
    }
    _leaving = true;
    StopAnimations();
    _context.Router->Load(App::SceneId::Menu);
    Events::Raise(_context.Events, Events::ButtonPressed{Events::Button::BackToMenu});
}

void WinLosePanel::NewGame() {
    if (_leaving) {
        return;
    }
    Events::Raise(_context.Events, Events::ButtonPressed{Events::Button::NewGame});
    if (Save::SaveGame* store = _context.Store) {
        const Configuration::Configs* tables = _context.Tables;
        if (!TakeStake(store->GameData(), store->PlayerData(),
                       tables != nullptr ? &tables->Rooms() : nullptr, _context.Events)) {
            if (_f.NoGold != nullptr) {
                _f.NoGold->SetTexts(Localized("noGoldTitle"),
                                    Localization::FormatText(Localized("newGameNoGold"),
                                                             {store->GameData().Bet.ToString()}));
                _f.NoGold->Enter();
            }
            return;
        }
        KeepStakedMatch(_context, GetEngine().GetRandom());
    }
    _leaving = true;
    StopAnimations();
    SoundManager::PlayAudio(Audio::PlayButton);
    _context.Router->Load(App::SceneId::Game);
}

void WinLosePanel::Slide(float x, Engine::Ease ease) {
    for (size_t i = 0; i < _slideTweens.size(); ++i) {
        Engine::GameObject* part = i == 0 ? _f.Card : _f.CardShadow;
        _slideTweens[i].Kill();
        if (part == nullptr) {
            continue;
        }
        Engine::Transform& t = part->GetTransform();
        _slideTweens[i] =
            Tweens()
                .LocalMove(t, Engine::Vec3(x, t.LocalPosition.y, t.LocalPosition.z), kSlideTime)
                .SetEase(ease);
    }
}

void WinLosePanel::ShowSheet() {
    if (_sheetShown || _leaving || _f.SheetView == nullptr) {
        return;
    }
    _sheetShown = true;
    Slide(kAsideX, Engine::Ease::InCubic);
    SetShown(_f.Shade, false);
    SetShown(_f.SheetView, true);
    if (auto* overlays = GetGameObject().GetComponentInParent<App::OverlayStack>()) {
        overlays->Push(
            *_f.SheetView, [this] { ShowResults(); }, [this] { return _sheetShown; });
    }
}

void WinLosePanel::ShowResults() {
    if (!_sheetShown) {
        return;
    }
    _sheetShown = false;
    Slide(0.0f, Engine::Ease::OutCubic);
    SetShown(_f.Shade, true);
    SetShown(_f.SheetView, false);
}

namespace {

/// A labelled figure on the card: "Label" over "Value" on a flat well, so it never reads as a
/// button.
UI::Text& MakeBox(Engine::World& world, Engine::GameObject& panel, const char* name,
                  const char* key, Engine::Vec2 at, Engine::Vec2 size, Engine::GameObject** box) {
    Engine::GameObject& element = MakeElement(world, panel, name, at, size);
    AddImage(element, "").Color = Colors::CardStripe;
    const float top = size.y / 2.0f;
    AddText(MakeElement(world, element, "Label", {0, top - 40.0f}, {size.x - 20.0f, 56}),
            Localized(key), TextSize::Caption)
        .Color = Colors::InkMuted;
    UI::Text& value =
        AddText(MakeElement(world, element, "Value", {0, top - 110.0f}, {size.x - 20.0f, 84}), "",
                TextSize::Title);
    value.Color = Colors::Ink;
    *box = &element;
    return value;
}

void MakeColumn(Engine::World& world, Engine::GameObject& panel, const std::string& prefix, float x,
                WinLosePanel::Fields& f, int side) {
    Engine::GameObject& avatar = MakeElement(world, panel, prefix + "Avatar", {x, 320}, {150, 150});
    auto& a = f.Avatars[static_cast<size_t>(side)];
    a.Build(world, avatar);
    f.PlayerNames[static_cast<size_t>(side)] = &AddText(
        MakeElement(world, panel, prefix + "Name", {x, 200}, {380, 64}), "", TextSize::Body);
    f.PlayerNames[static_cast<size_t>(side)]->Color = side == 0 ? Colors::Player : Colors::Opponent;
    f.ScoreTexts[static_cast<size_t>(side)] = &AddText(
        MakeElement(world, panel, prefix + "Score", {x, 110}, {380, 100}), "0", TextSize::Title);
    f.ScoreTexts[static_cast<size_t>(side)]->Color = Colors::Ink;
}

/// The level's news: a gold ribbon over the card, sized when it is filled.
void MakeLevelUp(Engine::World& world, Engine::GameObject& panel, WinLosePanel::Fields& f) {
    Engine::GameObject& banner = MakeElement(world, panel, "LevelUp", {0, 930}, {900, 290});
    AddFrame(banner, App::Theme::Art::Card, 40.0f, Colors::Gold).RaycastTarget = false;
    f.LevelUp = &banner;
    f.LevelUpTitle =
        &AddText(MakeElement(world, banner, "Title", {0, 70}, {860, 100}), "", TextSize::Title);
    f.LevelUpTitle->Color = Colors::Ink;
    f.LevelUpUnlocks = &AddText(MakeElement(world, banner, "Unlocks", {0, -50}, {860, 110}), "",
                                TextSize::Caption);
    f.LevelUpUnlocks->Color = Colors::Ink;
    banner.SetActive(false);
}

/// What covers the screen while the card is aside: a see-through catcher that takes every tap
/// (the settled sheet takes none), and a note saying how to come back.
void MakeSheetView(Engine::World& world, Engine::GameObject& root, WinLosePanel::Fields& f) {
    Engine::GameObject& view = MakeStretched(world, root, "SheetView");
    AddImage(view, "").Color = {0, 0, 0, 0};
    view.AddComponent<UI::Button>();
    // A band over the roll button's row, whose buttons take no taps meanwhile: the sheet and
    // both totals above it stay in sight.
    Engine::GameObject& hint = MakeElement(world, view, "Hint", {0, 0}, {0, 160});
    if (auto* rect = hint.GetComponent<UI::RectTransform>()) {
        rect->AnchorMin = {0.0f, 0.0f};
        rect->AnchorMax = {1.0f, 0.0f};
        rect->AnchoredPosition = {0.0f, 80.0f};
    }
    AddImage(hint, "").Color = Colors::Card;
    AddText(MakeStretched(world, hint, "Text"), Localized("backToResults"), TextSize::Body).Color =
        Colors::Ink;
    f.SheetView = &view;
    view.SetActive(false);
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
    WinLosePanel::Fields f;
    f.Shade = &MakeStretched(world, root, "Shade");
    AddImage(*f.Shade, "").Color = Colors::Shade;

    // The outcome heads the card, so at 9:16 it never lands on the score panels behind the
    // shade; the light turns behind it, over the card's top edge.
    Engine::GameObject& panel = MakeElement(world, root, "Panel", {0, kCardY}, {960, 1360});
    AddFrame(panel, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, panel);
    f.Card = &panel;
    f.CardShadow = root.Find("PanelShadow");

    Engine::GameObject& light = MakeElement(world, panel, "Light", {0, 610}, {760, 760});
    f.Light = &AddImage(light, "match/light");
    f.Light->Color = {1, 1, 1, WinLosePanel::kLightHigh};
    f.Light->RaycastTarget = false;

    auto outcome = [&](const char* name, const char* key, Engine::Color color) {
        Engine::GameObject& o = MakeElement(world, panel, name, {0, 610}, {900, 160});
        AddText(o, Localized(key), TextSize::Celebration).Color = color;
        return &o;
    };
    // Gold would not read on the card; the win is written in the action colour.
    f.WinText = outcome("WinText", "youWin", Colors::Action);
    f.LoseText = outcome("LoseText", "youLose", Colors::Ink);
    f.TieText = outcome("TieText", "tie", Colors::Ink);
    f.LoseText->SetActive(false);
    f.TieText->SetActive(false);
    f.Congrats = &MakeElement(world, panel, "Congrats", {0, 465}, {880, 90});
    AddText(*f.Congrats, Localized(versus ? "congrats" : "targetReached"), TextSize::Title).Color =
        Colors::Ink;
    f.Note = &AddText(MakeElement(world, panel, "Note", {0, 465}, {880, 90}), "", TextSize::Body);
    f.Note->Color = Colors::InkMuted;
    f.Note->GetGameObject().SetActive(false);

    if (versus) {
        MakeColumn(world, panel, "Player", -230, f, 0);
        MakeColumn(world, panel, "Opponent", 230, f, 1);
    } else {
        MakeColumn(world, panel, "Player", -230, f, 0);
        Engine::GameObject* target = nullptr;
        Engine::GameObject* multiplier = nullptr;
        f.Target = &MakeBox(world, panel, "TargetBox", "target", {220, 270}, {400, 170}, &target);
        f.RewardMultiplier =
            &MakeBox(world, panel, "MultiplierBox", "reward", {220, 80}, {400, 170}, &multiplier);
        f.TutorialHidden[1] = target;
        f.TutorialHidden[2] = multiplier;
    }
    // The gold's well is the wider: it holds the change and, under it, what made it.
    Engine::GameObject* gold = nullptr;
    f.Gold = &MakeBox(world, panel, "GoldBox", "gold", {-135, -145}, {570, 230}, &gold);
    f.GoldDetail =
        &AddText(MakeElement(world, *gold, "Detail", {0, -72}, {550, 50}), "", TextSize::Caption);
    f.GoldDetail->Color = Colors::InkMuted;
    f.TutorialHidden[0] = gold;
    f.Exp = &MakeBox(world, panel, "XpBox", "experience", {295, -145}, {250, 230}, &f.XpRect);

    f.MenuButton = &MakeButton(world, panel, "MenuButton", Localized("menu"), {-220, -360},
                               {400, 130}, ButtonRole::Plain);
    f.SheetButton = &MakeButton(world, panel, "SheetButton", Localized("viewSheet"), {220, -360},
                                {400, 130}, ButtonRole::Plain);
    f.NewGameButton = &MakeButton(world, panel, "NewGameButton", Localized("newGame"), {0, -530},
                                  {840, 150}, ButtonRole::Action)
                           .GetGameObject();
    MakeLevelUp(world, panel, f);
    MakeSheetView(world, root, f);
    f.NoGold = &MakeQuestionPopup(world, root, "NoGoldPopup");
    f.NoGold->SetPositiveButtonTexts(Localized("menu"));
    f.NoGold->SetNegativeButtonTexts(Localized("close"));

    Popup::Parts parts;
    parts.Group = &group;
    auto& component = root.AddComponent<WinLosePanel>(parts, std::move(f), mode, tutorial, context);
    root.SetActive(false);
    return component;
}

}  // namespace Tesk::App
