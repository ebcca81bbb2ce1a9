#include "app/menu/MainMenu.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "app/menu/DiceStore.h"
#include "app/menu/MenuParts.h"
#include "app/menu/PlaySetup.h"
#include "app/menu/Profile.h"
#include "app/menu/References.h"
#include "app/shell/AdsController.h"
#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/teach/RulesScreen.h"
#include "app/ui/RotationEffect.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using SceneKit::Localized;

std::string GoldText(int64_t amount) {
    return InfNumber(static_cast<double>(amount)).ToString();
}

/// Pays `amount` of gold into `store` for `reason`.
void Pay(Save::SaveGame* store, int64_t amount, Analytics::ItemTypes reason) {
    if (store != nullptr) {
        store->PlayerData().ChangeGold(InfNumber(static_cast<double>(amount)), reason);
        store->SaveOutcome();
    }
}

bool AdReady() {
    const AdsController* ads = AdsController::Instance();
    return ads != nullptr && ads->IsRewardedLoaded();
}

/// Shows a rewarded advertisement, when one is ready; `paid` runs when its reward is granted.
void ShowAd(std::function<void()> paid) {
    if (AdsController* ads = AdsController::Instance()) {
        ads->ShowRewarded(std::move(paid));
    }
}

struct PlayRow {
    int32_t Type;
    Save::PlayMode Mode;
    Events::Button Pressed;
};

constexpr PlayRow kPlayRows[] = {
    {MainMenuController::kPlayNow, Save::PlayMode::Multi, Events::Button::PlayNow},
    {MainMenuController::kRooms, Save::PlayMode::Multi, Events::Button::PlayRooms},
    {MainMenuController::kSolo, Save::PlayMode::Solo, Events::Button::PlaySolo},
};

}  // namespace

int64_t StoredRoomMinBet(const Save::SaveGame* store, const Configuration::Configs* tables) {
    if (store == nullptr || tables == nullptr) {
        return 0;
    }
    const auto& rooms = tables->Rooms().Rooms;
    if (rooms.empty()) {
        Log::Warning("The room table is empty; the menu offers no gold");
        return 0;
    }
    const int32_t stored = store->GameData().RoomId;
    const int32_t last = static_cast<int32_t>(rooms.size()) - 1;
    const int32_t room = std::clamp(stored, 0, last);
    if (room != stored) {
        Log::Warning("The stored room " + std::to_string(stored) +
                     " is not in the room table; the menu reads room " + std::to_string(room));
    }
    return rooms[static_cast<size_t>(room)].MinBet;
}

std::string WatchEarnRewardText(int64_t amount) {
    return Localization::FormatText("<sprite=0> +{0}", {GoldText(amount)});
}

// ---- NoGoldPopup ----

void NoGoldPopup::Awake() {
    Popup::Awake();
    SetPositiveButtonListener([this] { OnAdClicked(); });
    SetNegaiveButtonListener([this] { OnClaimClicked(); });
}

void NoGoldPopup::OnEnable() {
    Popup::OnEnable();
    _adReady = AdsController::EnableButtons().Connect([this] { RefreshAdButton(); });
    RefreshAdButton();
}

void NoGoldPopup::OnDisable() {
    // Closed by the back button too: a reward arriving later pays but closes nothing.
    _offerOpen = false;
    _adReady.Disconnect();
    Popup::OnDisable();
}

void NoGoldPopup::RefreshAdButton() {
    // An offer that cannot be taken now looks disabled rather than ignoring the press.
    const bool adOffered = _offerOpen && AdReady();
    SetPositiveButtonInteractable(adOffered);
    SetNegativeButtonInteractable(_offerOpen);
    if (UI::Button* ad = GetParts().ButtonPositive) {
        if (auto* group = ad->GetGameObject().GetComponent<UI::CanvasGroup>()) {
            group->Alpha = adOffered || !_offerOpen ? 1.0f : kDisabledAlpha;
        }
    }
}

void NoGoldPopup::Show() {
    _minbet = StoredRoomMinBet(_store, _tables);
    SetPositiveButtonTexts(Localization::FormatText(
        "{0}\n<sprite=0>{1}", {Localized("watchAd"), GoldText(kAdMultiplier * _minbet)}));
    SetNegativeButtonTexts(
        Localization::FormatText("{0}\n<sprite=0>{1}", {Localized("claim"), GoldText(_minbet)}));
    _offerOpen = true;
    Enter();
    RefreshAdButton();
}

void NoGoldPopup::OnClaimClicked() {
    // The exit animation leaves the button pressable for a moment: one claim per offer.
    if (!_offerOpen) {
        return;
    }
    _offerOpen = false;
    RefreshAdButton();
    Pay(_store, _minbet, Analytics::ItemTypes::NoGoldReward);
    Exit();
}

void NoGoldPopup::OnAdClicked() {
    if (!_offerOpen) {
        return;
    }
    const int64_t amount = kAdMultiplier * _minbet;
    ShowAd([this, life = Lifetime(), store = _store, amount] {
        // A watched advertisement is paid even if the offer was claimed or the menu left
        // meanwhile.
        Pay(store, amount, Analytics::ItemTypes::RewardedAd);
        if (!life.expired() && _offerOpen) {
            _offerOpen = false;
            RefreshAdButton();
            Exit();
        }
    });
    RefreshAdButton();
}

// ---- MainMenuController ----

void MainMenuController::Start() {
    // Pictures nothing draws are dropped by the renderer's own cache, so opening the menu has
    // nothing to release.
    _minbet = StoredRoomMinBet(_f.Store, _f.Tables);
    SetWatchEarnTexts();
    ShowWatchEarnTile(AdReady());
    Save::SaveGame* store = _f.Store;
    if (store != nullptr && _f.NoGold != nullptr &&
        store->PlayerData().Gold < InfNumber(static_cast<double>(_minbet))) {
        _f.NoGold->Show();
    }
}

void MainMenuController::Update() {
    // Read each frame: an advertisement becomes ready, and is spent, with no event to say so.
    if (const bool ready = AdReady(); ready != _adOffered) {
        ShowWatchEarnTile(ready);
    }
}

void MainMenuController::OnDestroy() {
    CancelInvoke();
}

void MainMenuController::ShowWatchEarnTile(bool offered) {
    _adOffered = offered;
    if (_f.WatchEarnButton != nullptr) {
        _f.WatchEarnButton->Interactable = offered;
        if (auto* group = _f.WatchEarnButton->GetGameObject().GetComponent<UI::CanvasGroup>()) {
            group->Alpha = offered ? 1.0f : NoGoldPopup::kDisabledAlpha;
        }
    }
    if (_f.MenuGoldText != nullptr) {
        _f.MenuGoldText->String = offered ? WatchEarnRewardText(_minbet) : Localized("noAdsReady");
        _f.MenuGoldText->FontSize = offered ? Theme::TextSize::Body : Theme::TextSize::Caption;
    }
}

void MainMenuController::SetWatchEarnTexts() {
    const std::string reward = WatchEarnRewardText(_minbet);
    for (UI::Text* text : {_f.WatchEarnButtonText, _f.PopUpGoldText}) {
        if (text != nullptr) {
            text->String = reward;
        }
    }
    if (_f.MenuGoldText != nullptr && _adOffered) {
        _f.MenuGoldText->String = reward;
    }
    if (_f.WatchEarnIcon != nullptr) {
        _f.WatchEarnIcon->SetActive(true);
    }
}

void MainMenuController::PlayButtonPressed(int32_t buttonType) {
    Save::SaveGame* store = _f.Store;
    if (store != nullptr) {
        store->GameData().BeginSetUp();
    }
    const auto row = std::find_if(std::begin(kPlayRows), std::end(kPlayRows),
                                  [buttonType](const PlayRow& r) { return r.Type == buttonType; });
    if (row == std::end(kPlayRows)) {
        return;
    }
    bool startAtOnce = false;
    if (buttonType == kRooms) {
        if (RoomsController* rooms = _f.References != nullptr ? _f.References->_rooms : nullptr) {
            rooms->OpenRooms();
        }
    } else {
        PlayPopup* popup = _f.References == nullptr ? nullptr
                           : buttonType == kSolo    ? _f.References->_soloPlayPopup
                                                    : _f.References->_multiPlayPopup;
        if (popup != nullptr) {
            popup->OpenPopup(-1);
        } else {
            // A menu built without the play set-up starts the match as the game record stands.
            startAtOnce = true;
        }
    }
    Events::Raise(_f.Context->Events, Events::ButtonPressed{row->Pressed});
    if (store != nullptr) {
        store->GameData().SetPlayMode(row->Mode);
    }
    if (startAtOnce) {
        SoundManager::PlayAudio(SoundManager::Audio::PlayButton);
        _f.Context->Router->Load(SceneId::Game);
    }
}

void MainMenuController::HowToPlayClicked() {
    if (RulesScreen* rules = _f.References != nullptr ? _f.References->_rules : nullptr) {
        rules->OpenRulesScreen();
    }
}

void MainMenuController::SettingsClicked() {
    if (SettingsPopup* settings = _f.References != nullptr ? _f.References->_settings : nullptr) {
        settings->OpenSettings();
    }
}

void MainMenuController::WatchAndEarnClicked() {
    Events::Raise(_f.Context->Events, Events::ButtonPressed{Events::Button::WatchAndEarn});
    if (AdReady()) {
        WatchAdClicked();
        return;
    }
    if (_f.WatchEarnButtonText != nullptr) {
        _f.WatchEarnButtonText->String = Localized("tryAgain");
    }
    if (_f.WatchEarnIcon != nullptr) {
        _f.WatchEarnIcon->SetActive(false);
    }
    CancelInvoke(&MainMenuController::SetWatchEarnTexts);
    Invoke(&MainMenuController::SetWatchEarnTexts, kTryAgainSeconds);
}

void MainMenuController::WatchAdClicked() {
    const int64_t amount = _minbet;
    // The reward needs nothing of the menu: it is paid even if the menu has gone meanwhile.
    ShowAd([store = _f.Store, amount] { Pay(store, amount, Analytics::ItemTypes::RewardedAd); });
    if (_f.WatchEarnPanel != nullptr && _f.WatchEarnPanel->GetGameObject().ActiveSelf()) {
        _f.WatchEarnPanel->Exit();
    }
}

void MainMenuController::MarketClicked() {
    Events::Raise(_f.Context->Events, Events::ButtonPressed{Events::Button::DiceStore});
    if (DiceStore* store = _f.References != nullptr ? _f.References->_diceStore : nullptr) {
        store->OpenDiceStore();
    }
}

// ---- The menu's widgets ----

namespace {

using Engine::GameObject;
using Engine::Vec2;
using SceneKit::AddFrame;
using SceneKit::AddImage;
using SceneKit::AddShadow;
using SceneKit::AddText;
using SceneKit::ButtonRole;
using SceneKit::MakeButton;
using SceneKit::MakeElement;
using SceneKit::MakeStretched;
namespace Colors = Theme::Colors;
namespace TextSize = Theme::TextSize;

UI::Text& LabelOf(UI::Button& button) {
    return *button.GetGameObject().GetComponentInChildren<UI::Text>(true);
}

/// A popup's frame: a shade that takes the taps around it and a card with a title.
struct PopupFrame {
    GameObject* Root = nullptr;
    GameObject* Panel = nullptr;
    Popup::Parts Parts;
};

PopupFrame MakePopupFrame(Engine::World& world, GameObject& parent, std::string name,
                          Vec2 panelSize, std::string_view titleKey) {
    PopupFrame f;
    f.Root = &MakeStretched(world, parent, std::move(name));
    f.Parts.Group = &f.Root->AddComponent<UI::CanvasGroup>();
    AddImage(MakeStretched(world, *f.Root, "Shade"), "").Color = Colors::Shade;
    f.Panel = &MakeElement(world, *f.Root, "Panel", {0, 0}, panelSize);
    AddFrame(*f.Panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, *f.Panel);
    f.Parts.TitleText = &AddText(
        MakeElement(world, *f.Panel, "Title", {0, panelSize.y / 2 - 100}, {panelSize.x - 80, 110}),
        Localized(titleKey), TextSize::Title);
    f.Parts.TitleText->Color = Colors::Ink;
    return f;
}

/// The spinning light behind a reward, tinted gold so it reads on a card.
void AddRewardLight(Engine::World& world, GameObject& parent, Vec2 at, float size) {
    GameObject& light = MakeElement(world, parent, "Light", at, {size, size});
    UI::Image& image = AddImage(light, "match/light");
    image.Color = {Colors::Gold.r, Colors::Gold.g, Colors::Gold.b, 0.85f};
    image.RaycastTarget = false;
    auto& spin = light.AddComponent<RotationEffect>();
    spin.RotationSpeed = 24;
    spin.isClockWise = true;
}

struct WatchEarnParts {
    Popup* Panel = nullptr;
    UI::Text* ButtonText = nullptr;
    UI::Text* GoldText = nullptr;
    UI::Button* WatchButton = nullptr;
    Engine::GameObject* WatchIcon = nullptr;
};

/// The watch-and-earn panel: the reward under its light and the button that asks for the
/// advertisement.
WatchEarnParts BuildWatchEarnPanel(Engine::World& world, GameObject& popups) {
    PopupFrame f = MakePopupFrame(world, popups, "WatchEarnPanel", {900, 1000}, "watchAndEarn");
    AddRewardLight(world, *f.Panel, {0, 170}, 400);
    AddImage(MakeElement(world, *f.Panel, "Coin", {0, 170}, {180, 180}), "Gold").RaycastTarget =
        false;
    WatchEarnParts parts;
    parts.GoldText =
        &AddText(MakeElement(world, *f.Panel, "Reward", {0, -30}, {820, 100}), "", TextSize::Title);
    parts.GoldText->Color = Colors::Ink;
    f.Parts.ExplanationText =
        &AddText(MakeElement(world, *f.Panel, "Explanation", {0, -175}, {820, 130}),
                 Localized("watchAndEarnMessage"), TextSize::Body);
    f.Parts.ExplanationText->Color = Colors::InkMuted;
    // The wider button holds "tryAgain" across its face, with the play mark hidden meanwhile.
    parts.WatchButton = &MakeButton(world, *f.Panel, "WatchButton", "", {-170, -370}, {460, 160});
    parts.WatchIcon =
        &MakeElement(world, parts.WatchButton->GetGameObject(), "Icon", {-150, 6}, {80, 80});
    AddImage(*parts.WatchIcon, "menu/play_ad").RaycastTarget = false;
    parts.ButtonText = &LabelOf(*parts.WatchButton);
    UI::Button& close = MakeButton(world, *f.Panel, "CloseButton", Localized("close"), {250, -370},
                                   {300, 160}, ButtonRole::Plain);
    f.Parts.ButtonPositive = parts.WatchButton;
    f.Parts.ButtonTextPositive = parts.ButtonText;
    f.Parts.ButtonNegative = &close;
    f.Parts.ButtonTextNegative = &LabelOf(close);
    parts.Panel = &f.Root->AddComponent<Popup>(f.Parts);
    parts.Panel->SetNegaiveButtonListener([panel = parts.Panel] { panel->Exit(); });
    f.Root->SetActive(false);
    return parts;
}

/// The no-gold popup: the free claim and the advertisement's five-fold offer.
NoGoldPopup& BuildNoGoldPopup(Engine::World& world, GameObject& popups, Save::SaveGame* store,
                              const Configuration::Configs* tables) {
    PopupFrame f = MakePopupFrame(world, popups, "NoGoldPopup", {900, 940}, "noGoldTitle");
    AddImage(MakeElement(world, *f.Panel, "Coin", {0, 200}, {170, 170}), "Gold").RaycastTarget =
        false;
    f.Parts.ExplanationText =
        &AddText(MakeElement(world, *f.Panel, "Explanation", {0, -20}, {820, 230}),
                 Localized("noGoldMessage"), TextSize::Body);
    f.Parts.ExplanationText->Color = Colors::InkMuted;
    // Two lines each: what the button does and what it pays.
    UI::Button& ad = MakeButton(world, *f.Panel, "PositiveButton", "", {-210, -320}, {380, 200});
    UI::Button& claim = MakeButton(world, *f.Panel, "NegativeButton", "", {210, -320}, {380, 200},
                                   ButtonRole::Plain);
    for (UI::Button* button : {&ad, &claim}) {
        LabelOf(*button).FontSize = TextSize::Body;
    }
    // Faded while no advertisement is ready.
    ad.GetGameObject().AddComponent<UI::CanvasGroup>();
    f.Parts.ButtonPositive = &ad;
    f.Parts.ButtonTextPositive = &LabelOf(ad);
    f.Parts.ButtonNegative = &claim;
    f.Parts.ButtonTextNegative = &LabelOf(claim);
    auto& popup = f.Root->AddComponent<NoGoldPopup>(f.Parts, store, tables);
    f.Root->SetActive(false);
    return popup;
}

/// The menu's watch-and-earn button: the advertisement's mark, its name and its reward.
UI::Button& BuildWatchEarnButton(Engine::World& world, GameObject& slot, UI::Text** reward) {
    UI::Button& button =
        MakeButton(world, slot, "WatchEarnButton", "", {0, 0}, {480, 180}, ButtonRole::Plain);
    GameObject& element = button.GetGameObject();
    // Faded while no advertisement is ready.
    element.AddComponent<UI::CanvasGroup>();
    AddImage(MakeElement(world, element, "Icon", {-150, 6}, {140, 140}), "menu/watch_ad")
        .RaycastTarget = false;
    UI::Text& caption = LabelOf(button);
    caption.String = Localized("watchAndEarn");
    caption.FontSize = TextSize::Caption;
    auto& captionRect = *caption.GetGameObject().GetComponent<UI::RectTransform>();
    captionRect.AnchorMin = captionRect.AnchorMax = {0.5f, 0.5f};
    captionRect.SizeDelta = {300, 60};
    captionRect.AnchoredPosition = {70, 38};
    *reward =
        &AddText(MakeElement(world, element, "Reward", {70, -28}, {300, 80}), "", TextSize::Body);
    (*reward)->Color = Colors::Ink;
    return button;
}

/// Puts `sprite` at the left of `button` and moves its label over to make room.
void AddLeadingIcon(Engine::World& world, UI::Button& button, const char* sprite) {
    AddImage(MakeElement(world, button.GetGameObject(), "Icon", {-170, 6}, {100, 100}), sprite)
        .RaycastTarget = false;
    LabelOf(button).GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition = {45, 6};
}

/// The settings button: a gear on a plain face.
UI::Button& BuildSettingsButton(Engine::World& world, GameObject& slot) {
    UI::Button& button =
        MakeButton(world, slot, "SettingsButton", "", {0, 0}, {180, 180}, ButtonRole::Plain);
    AddImage(MakeElement(world, button.GetGameObject(), "Icon", {0, 6}, {124, 124}), "menu/gear")
        .RaycastTarget = false;
    return button;
}

}  // namespace

void BuildMainMenu(Engine::World& world, MenuLayout& layout) {
    References* references = layout.References;
    AppContext& context = *layout.Context;

    const WatchEarnParts watch = BuildWatchEarnPanel(world, *layout.Popups);
    NoGoldPopup& noGold = BuildNoGoldPopup(world, *layout.Popups, context.Store, context.Tables);
    UI::Text* menuReward = nullptr;
    UI::Button& watchEarn = BuildWatchEarnButton(world, *layout.WatchEarnSlot, &menuReward);

    MainMenuController::Fields fields;
    fields.Context = layout.Context;
    fields.Store = context.Store;
    fields.Tables = context.Tables;
    fields.References = references;
    fields.WatchEarnPanel = watch.Panel;
    fields.WatchEarnButtonText = watch.ButtonText;
    fields.WatchEarnIcon = watch.WatchIcon;
    fields.PopUpGoldText = watch.GoldText;
    fields.MenuGoldText = menuReward;
    fields.WatchEarnButton = &watchEarn;
    fields.NoGold = &noGold;
    auto& menu = world.CreateObject("MainMenu").AddComponent<MainMenuController>(fields);

    watch.Panel->CloseOnBack();
    noGold.CloseOnBack();
    if (references != nullptr) {
        references->_noGold = &noGold;
    }

    watchEarn.OnClick.AddListener(*watch.Panel, [panel = watch.Panel] { panel->Enter(); });
    watch.WatchButton->OnClick.AddListener(menu, [&menu] { menu.WatchAndEarnClicked(); });

    UI::Button& playNow = MakeButton(world, *layout.PlaySlot, "PlayNowButton", Localized("playNow"),
                                     {0, 130}, {1000, 200});
    playNow.OnClick.AddListener(menu,
                                [&menu] { menu.PlayButtonPressed(MainMenuController::kPlayNow); });
    UI::Button& solo = MakeButton(world, *layout.PlaySlot, "SoloButton", Localized("solo"),
                                  {-260, -110}, {480, 180}, ButtonRole::Plain);
    solo.OnClick.AddListener(menu, [&menu] { menu.PlayButtonPressed(MainMenuController::kSolo); });
    UI::Button& rooms = MakeButton(world, *layout.PlaySlot, "RoomsButton", Localized("rooms"),
                                   {260, -110}, {480, 180}, ButtonRole::Plain);
    rooms.OnClick.AddListener(menu,
                              [&menu] { menu.PlayButtonPressed(MainMenuController::kRooms); });

    UI::Button& store = MakeButton(world, *layout.BottomSlot, "StoreButton", Localized("diceStore"),
                                   {-260, 0}, {480, 160}, ButtonRole::Plain);
    AddLeadingIcon(world, store, "menu/store");
    store.OnClick.AddListener(menu, [&menu] { menu.MarketClicked(); });
    UI::Button& rules = MakeButton(world, *layout.BottomSlot, "HowToPlayButton",
                                   Localized("howToPlay"), {260, 0}, {480, 160}, ButtonRole::Plain);
    AddLeadingIcon(world, rules, "menu/rules");
    rules.OnClick.AddListener(menu, [&menu] { menu.HowToPlayClicked(); });
    UI::Button& settings = BuildSettingsButton(world, *layout.SettingsSlot);
    settings.OnClick.AddListener(menu, [&menu] { menu.SettingsClicked(); });
}

}  // namespace Tesk::App
