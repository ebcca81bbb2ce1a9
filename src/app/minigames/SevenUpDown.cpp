#include "app/minigames/SevenUpDown.h"

#include <algorithm>
#include <cmath>

#include "app/AppContext.h"
#include "app/match/Dice3d.h"
#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/shell/AdsController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/events/GameEvents.h"
#include "core/math/Random.h"
#include "core/minigames/MiniGames.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {

namespace {

namespace Colors = Theme::Colors;
namespace SevenUp = MiniGames::SevenUp;
using Localization::LocalizationManager;

constexpr const char* kGoldSprite = "<sprite=0> ";
/// The seconds the result stays before the roll button comes back.
constexpr float kResultSeconds = 1.0f;

void SetShown(Engine::GameObject* element, bool shown) {
    if (element != nullptr) {
        element->SetActive(shown);
    }
}

void SetShown(UI::Button* button, bool shown) {
    if (button != nullptr) {
        button->GetGameObject().SetActive(shown);
    }
}

void SetInteractable(UI::Button* button, bool interactable) {
    if (button != nullptr) {
        button->Interactable = interactable;
    }
}

}  // namespace

void SevenUpBetButton::SetSelected(bool selected) {
    _selected = selected;
    if (_face != nullptr) {
        _face->Color = selected ? Colors::Gold : Colors::Card;
    }
}

void SevenUpBetButton::SetPrizeText(int64_t stake) {
    if (_prizeText != nullptr) {
        _prizeText->String = kGoldSprite + std::to_string(stake * Bet.ReturnMultiplier);
    }
}

int64_t SevenUpController::Gold() const {
    Save::SaveGame* store = _hub.Context().Store;
    if (store == nullptr) {
        return 0;
    }
    // Stakes are whole numbers of gold; a balance past them counts as their largest.
    const InfNumber& gold = store->PlayerData().Gold;
    if (gold >= InfNumber(2147483647.0)) {
        return 2147483647;
    }
    // Whole gold, read to the nearest unit: a sum of big numbers can land a hair below one.
    return std::max<int64_t>(0, InfNumber::ToInt(gold + 0.5));
}

int32_t SevenUpController::Tickets() const {
    Save::SaveGame* store = _hub.Context().Store;
    return store != nullptr ? store->MiniGameData().SevenUp : 0;
}

void SevenUpController::OnEnable() {
    SetInteractable(_view.BetDecButton, false);
    _countdown =
        _hub.CountdownChanged().Connect([this](MiniGameType game, const std::string& text) {
            if (game == MiniGameType::SevenUp) {
                SetTimerText(text);
            }
        });
    if (_view.Dice[0] != nullptr) {
        _rollEnded = _view.Dice[0]->OnRollEnded.Connect([this] { GiveRewards(); });
    }
    _adsLoaded = AdsController::EnableButtons().Connect([this] { EnableAdButton(); });
    // The player's dice skin, as the match shows it.
    if (DiceTextureController* textures = DiceTextureController::Instance()) {
        if (Save::SaveGame* store = _hub.Context().Store) {
            const int32_t skin = store->DiceData().DiceInUse;
            for (Dice3d* die : _view.Dice) {
                if (die != nullptr) {
                    die->SetTexture(textures->GetDiceTexture(skin));
                }
            }
        }
    }
    // The gold may have gone elsewhere since the last visit: never show a stake it cannot pay.
    if (_bet > Gold()) {
        SetBetToMax();
    }
    WriteBet();
    SetRollButton();
    SetBetButtons();
    for (size_t i = 0; i < _view.BetButtons.size(); ++i) {
        _view.BetButtons[i]->SetSelected(static_cast<int>(i) == _selected);
    }
    SetAdButton();
}

void SevenUpController::OnDisable() {
    _countdown = Connection();
    _rollEnded = Connection();
    _adsLoaded = Connection();
    CancelInvoke();
    // A roll left mid-air (the hub closed under it) is settled at once.
    if (_rolling) {
        GiveRewards();
    }
}

void SevenUpController::WriteBet() {
    if (_view.BetText != nullptr) {
        _view.BetText->String = kGoldSprite + LocalizationManager::FormatNumber(_bet);
    }
}

void SevenUpController::SetBetButtons() {
    const int64_t gold = Gold();
    SetInteractable(_view.BetIncButton, !_rolling && SevenUp::CanRaise(_bet, gold));
    SetInteractable(_view.BetDecButton, !_rolling && SevenUp::CanLower(_bet));
    for (SevenUpBetButton* button : _view.BetButtons) {
        button->SetPrizeText(_bet);
    }
}

void SevenUpController::IncreaseBet() {
    if (_rolling) {
        return;
    }
    if (SevenUp::CanRaise(_bet, Gold())) {
        SoundManager::PlayAudio(SoundManager::Audio::CoinUp);
        _bet += SevenUp::kStep;
        WriteBet();
    }
    SetBetButtons();
}

void SevenUpController::DecreaseBet() {
    if (_rolling) {
        return;
    }
    if (SevenUp::CanLower(_bet)) {
        SoundManager::PlayAudio(SoundManager::Audio::CoinDown);
        _bet -= SevenUp::kStep;
        WriteBet();
    }
    SetBetButtons();
}

void SevenUpController::SetBetToMax() {
    _bet = SevenUp::MaxStake(Gold());
    WriteBet();
}

void SevenUpController::OnBetButtonClicked(int index) {
    if (_rolling || index < 0 || index >= static_cast<int>(_view.BetButtons.size())) {
        return;
    }
    _view.BetButtons[static_cast<size_t>(_selected)]->SetSelected(false);
    _selected = index;
    _view.BetButtons[static_cast<size_t>(index)]->SetSelected(true);
    SoundManager::PlayAudio(SoundManager::Audio::SevenUpSelect);
}

void SevenUpController::OnRollButton() {
    Save::SaveGame* store = _hub.Context().Store;
    if (_rolling || store == nullptr || Tickets() <= 0 || Gold() < _bet) {
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::SevenUpRollButton);
    SoundManager::PlayAudio(SoundManager::Audio::DiceRoll);
    Events::Raise(_hub.Context().Events, Events::ButtonPressed{Events::Button::SevenUpRoll});
    store->PlayerData().ChangeGold(InfNumber(static_cast<double>(-_bet)),
                                   Analytics::ItemTypes::SevenUp);
    _hub.OnStartedMiniGame();
    _rolling = true;
    SetInteractable(_view.BetIncButton, false);
    SetInteractable(_view.BetDecButton, false);

    // The ticket is spent and the payout decided before the dice show it: a game closed or
    // killed mid-roll neither rolls again for free nor loses the win.
    Save::MinigameData& tickets = store->MiniGameData();
    const bool firstOfSet = tickets.SevenUp == MiniGames::FullSet(MiniGameType::SevenUp);
    tickets.ChangeSevenUp(-1);
    if (firstOfSet) {
        _hub.SetLastPlayTime(MiniGameType::SevenUp);
    }
    _hub.ResetNotifications();
    Random& random = _random != nullptr ? *_random : GetEngine().GetRandom();
    const SevenUp::Bet& bet = _view.BetButtons[static_cast<size_t>(_selected)]->Bet;
    _roll = SevenUp::Throw(random, bet.Which, _bet);
    _sum = _roll.Sum;
    _hub.KeepDecidedPrize(MiniGameType::SevenUp, _roll.Payout);

    for (size_t i = 0; i < _view.Dice.size(); ++i) {
        if (_view.Dice[i] != nullptr) {
            _view.Dice[i]->Roll(_roll.Dice[i]);
        }
    }
    SetShown(_view.RollButton, false);
    SetShown(_view.AdButton, false);
    if (_view.Dice[0] == nullptr) {
        GiveRewards();
    }
}

void SevenUpController::GiveRewards() {
    if (!_rolling) {
        return;
    }
    _rolling = false;
    SetBetButtons();
    if (!_roll.Won) {
        _hub.SetPrizeText(true, -_bet, {}, Analytics::ItemTypes::None);
    } else {
        Engine::Vec2 from{0.0f};
        const auto& button = *_view.BetButtons[static_cast<size_t>(_selected)];
        if (const auto* rect = button.GetGameObject().GetComponent<UI::RectTransform>()) {
            from = rect->CanvasRect().Center();
        }
        _hub.SetPrizeText(true, _roll.Payout, {from}, Analytics::ItemTypes::SevenUp);
        SoundManager::PlayAudio(SoundManager::Audio::SevenUpWin);
    }
    if (_bet > Gold()) {
        SetBetToMax();
        SetBetButtons();
    }
    if (IsActiveAndEnabled()) {
        Invoke(&SevenUpController::SetRollButton, kResultSeconds);
    }
}

void SevenUpController::SetRollButton() {
    const int32_t tickets = Tickets();
    if (tickets <= 0) {
        SetShown(_view.RollButton, false);
        if (_view.Timer != nullptr && !_view.Timer->ActiveSelf()) {
            _hub.StartCountdown(MiniGameType::SevenUp);
            SetTimerText(_hub.TimeText(MiniGameType::SevenUp));
        }
        SetShown(_view.Timer, true);
        SetShown(_view.DieParent, false);
    } else {
        if (_view.RollText != nullptr) {
            _view.RollText->String = Localization::FormatText(
                "{0} {1}", {LocalizationManager::GetLocalizedText(
                                "roll", LocalizationManager::TextType::UPPER),
                            std::to_string(tickets)});
        }
        SetShown(_view.RollButton, true);
        SetShown(_view.Timer, false);
        SetShown(_view.DieParent, true);
    }
    SetAdButton();
    _hub.SetPrizeText(false, 0, {}, Analytics::ItemTypes::None);
}

void SevenUpController::SetAdButton() {
    Save::SaveGame* store = _hub.Context().Store;
    const bool wanted = store != nullptr && Tickets() <= 0 && !store->MiniGameData().SevenUpWatched;
    if (!wanted) {
        SetShown(_view.AdButton, false);
        return;
    }
    AdsController* ads = _hub.Context().Ads;
    if (ads != nullptr && ads->IsRewardedLoaded()) {
        SetShown(_view.AdButton, true);
    }
}

void SevenUpController::EnableAdButton() {
    SetAdButton();
}

void SevenUpController::OnAdClicked() {
    AdsController* ads = _hub.Context().Ads;
    if (ads == nullptr || _rolling) {
        return;
    }
    ads->ShowRewarded([this] {
        Save::SaveGame* store = _hub.Context().Store;
        if (store == nullptr || IsDestroyed()) {
            return;
        }
        store->MiniGameData().ChangeSevenUp(5);
        store->MiniGameData().SevenUpWatched = true;
        store->MiniGameData().Dirty = true;
        SetShown(_view.Timer, false);
        SetShown(_view.AdButton, false);
        SetRollButton();
        SetShown(_view.DieParent, true);
        Events::Raise(_hub.Context().Events, Events::AdWatched{Events::AdPlacement::SevenUp});
    });
}

void SevenUpController::SetTimerText(const std::string& text) {
    if (_view.TimerText != nullptr) {
        _view.TimerText->String = text;
    }
}

namespace {

UI::Text& Label(Engine::World& world, Engine::GameObject& parent, std::string name,
                std::string text, Engine::Vec2 at, Engine::Vec2 size, float textSize,
                Engine::Color color) {
    UI::Text& label = SceneKit::AddText(
        SceneKit::MakeElement(world, parent, std::move(name), at, size), std::move(text), textSize);
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

SevenUpBetButton& MakeBetButton(Engine::World& world, Engine::GameObject& parent,
                                const SevenUp::Bet& bet, const char* name, const char* key,
                                float x) {
    using namespace SceneKit;
    Engine::GameObject& element = MakeElement(world, parent, name, {x, -150}, {320, 270});
    UI::Image& face = AddFrame(element, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Card);
    element.AddComponent<UI::Button>();
    Label(world, element, "Name", Localized(key), {0, 80}, {300, 60}, Theme::TextSize::Caption,
          Colors::Ink);
    UI::Text& prize =
        Label(world, element, "Prize", "", {0, 10}, {300, 70}, Theme::TextSize::Body, Colors::Ink);
    // The odds a player can work out: the winning throws of the 36.
    Label(world, element, "Odds",
          Localization::FormatText(Localized("sevenUpOdds"),
                                   {std::to_string(SevenUp::WaysToWin(bet)), "36"}),
          {0, -62}, {300, 50}, Theme::TextSize::Caption, Colors::InkMuted);
    return element.AddComponent<SevenUpBetButton>(bet, &face, &prize);
}

}  // namespace

Engine::GameObject& BuildSevenUpDown(Engine::World& world, Engine::GameObject& parent,
                                     IMiniGameHub& hub) {
    using namespace SceneKit;
    Engine::GameObject& view = MakeStretched(world, parent, "SevenUpDown");
    SevenUpController::View parts;

    Label(world, view, "Title", Localized("sevenUp"), {0, 400}, {1000, 90}, Theme::TextSize::Title,
          Colors::OnFelt);
    Label(world, view, "Hint", Localized("sevenUpHint"), {0, 300}, {960, 110},
          Theme::TextSize::Caption, Colors::OnFelt);

    // The dice, or the countdown while there are no rolls left.
    Engine::GameObject& dice = MakeElement(world, view, "Dice", {0, 120}, {560, 240});
    parts.DieParent = &dice;
    constexpr float kDieSide = 170.0f;
    for (size_t i = 0; i < parts.Dice.size(); ++i) {
        Engine::GameObject& slot =
            MakeElement(world, dice, "Die" + std::to_string(i), {i == 0 ? -120.0f : 120.0f, 0},
                        Engine::Vec2(kDieSide + 20.0f));
        Engine::GameObject& body = world.CreateObject("Body", &slot);
        // The body's contact shadow is drawn in component order: before the mesh, so it lies
        // under the die (a light skin face-on shows it otherwise).
        parts.Dice[i] = &body.AddComponent<Dice3d>(kDieSide);
        body.AddComponent<Engine::MeshRenderer>();
        parts.Dice[i]->SetRotationToZero();
    }
    Engine::GameObject& timer = MakeElement(world, view, "Timer", {0, 120}, {700, 220});
    AddFrame(timer, Theme::Art::Card, Theme::Art::CardBorder, Colors::Card).RaycastTarget = false;
    Label(world, timer, "Title", Localized("nextSevenUp"), {0, 42}, {640, 70},
          Theme::TextSize::Body, Colors::Ink);
    parts.Timer = &timer;
    parts.TimerText =
        &Label(world, timer, "Text", "", {0, -45}, {640, 90}, Theme::TextSize::Title, Colors::Ink);

    const char* names[] = {"Low", "Seven", "High"};
    const char* keys[] = {"under7", "exactly7", "over7"};
    for (size_t i = 0; i < parts.BetButtons.size(); ++i) {
        parts.BetButtons[i] = &MakeBetButton(world, view, SevenUp::kBets[i], names[i], keys[i],
                                             (static_cast<float>(i) - 1.0f) * 345.0f);
    }

    Label(world, view, "StakeTitle", Localized("stake"), {0, -335}, {600, 60},
          Theme::TextSize::Caption, Colors::OnFelt);
    Engine::GameObject& stake = MakeElement(world, view, "Stake", {0, -440}, {460, 130});
    AddFrame(stake, Theme::Art::Card, 40.0f, Colors::Ink).RaycastTarget = false;
    parts.BetText =
        &Label(world, stake, "Bet", "", {0, 0}, {440, 110}, Theme::TextSize::Title, Colors::OnFelt);
    parts.BetDecButton =
        &MakeButton(world, view, "MinusButton", "-", {-330, -440}, {150, 150}, ButtonRole::Plain);
    parts.BetIncButton =
        &MakeButton(world, view, "PlusButton", "+", {330, -440}, {150, 150}, ButtonRole::Plain);

    parts.RollButton = &MakeButton(world, view, "RollButton", "", {0, -660}, {620, 170});
    parts.RollText = parts.RollButton->GetGameObject().GetComponentInChildren<UI::Text>();
    parts.AdButton = &MakeButton(world, view, "AdButton", Localized("adSevenUp"), {0, -660},
                                 {900, 170}, ButtonRole::Plain);
    // A sentence, not a word: the body size keeps it on one line.
    if (auto* label = parts.AdButton->GetGameObject().GetComponentInChildren<UI::Text>()) {
        label->FontSize = Theme::TextSize::Body;
    }

    auto& game = view.AddComponent<SevenUpController>(hub, parts);
    for (size_t i = 0; i < parts.BetButtons.size(); ++i) {
        const int index = static_cast<int>(i);
        parts.BetButtons[i]->GetGameObject().GetComponent<UI::Button>()->OnClick.AddListener(
            game, [&game, index] { game.OnBetButtonClicked(index); });
    }
    parts.BetDecButton->OnClick.AddListener(game, [&game] { game.DecreaseBet(); });
    parts.BetIncButton->OnClick.AddListener(game, [&game] { game.IncreaseBet(); });
    parts.RollButton->OnClick.AddListener(game, [&game] { game.OnRollButton(); });
    parts.AdButton->OnClick.AddListener(game, [&game] { game.OnAdClicked(); });
    timer.SetActive(false);
    parts.AdButton->GetGameObject().SetActive(false);
    view.SetActive(false);
    return view;
}

}  // namespace Tesk::App
