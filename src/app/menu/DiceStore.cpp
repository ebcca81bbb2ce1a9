#include "app/menu/DiceStore.h"

#include <algorithm>
#include <string>

#include "app/AppContext.h"
#include "app/match/Dice3d.h"
#include "app/menu/MenuParts.h"
#include "app/menu/References.h"
#include "app/shell/AdsController.h"
#include "app/shell/CloudController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "services/localization/LocalizationManager.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using Localization::LocalizationManager;
using State = DiceStoreItem::DiceState;
namespace Colors = Theme::Colors;

constexpr float kDieSide = 136.0f;
// Turned so that three faces show, the one in front: the skin's body, pips and accent pip.
constexpr Engine::Vec3 kDieTurn{22.0f, -28.0f, 0.0f};
constexpr float kColumnGap = 20.0f;
constexpr float kRowGap = 40.0f;
constexpr float kGridPad = 20.0f;
/// The question's title box, as the question popup lays it out.
constexpr float kConfirmTitleWidth = 820.0f;
/// A price the gold cannot pay: the button's face and label, as disabled buttons look.
constexpr float kDisabledAlpha = 0.45f;

std::string Upper(std::string_view key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::UPPER);
}

/// An element hanging `fromTop` below its parent's top edge (its centre), `x` from the middle.
GameObject& FromTop(Engine::World& world, GameObject& parent, std::string name, float x,
                    float fromTop, Vec2 size) {
    GameObject& element = SceneKit::MakeElement(world, parent, std::move(name), {0, 0}, size);
    auto& rect = *element.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.AnchoredPosition = {x, -fromTop};
    return element;
}

UI::Text& Label(GameObject& element, float size, Engine::Color color) {
    UI::Text& text = SceneKit::AddText(element, "", size);
    text.Color = color;
    return text;
}

/// Paints the skins' match textures one a frame while the menu is up, so that opening the
/// store finds them ready instead of painting all of them in one frame.
class DiceSkinWarmup : public Engine::Component {
public:
    /// Paints the skins of `tables`' catalogue; none without tables.
    explicit DiceSkinWarmup(const Configuration::Configs* tables) : _tables(tables) {}

protected:
    void Update() override {
        DiceTextureController* textures = DiceTextureController::Instance();
        if (textures == nullptr || _tables == nullptr ||
            _next >= _tables->Dice().MarketDices.size()) {
            SetEnabled(false);
            return;
        }
        const int32_t id = _tables->Dice().MarketDices[_next++].DiceId;
        if (id >= 0 && id < textures->TextureCount()) {
            textures->GetDiceTexture(id);
        }
    }

private:
    const Configuration::Configs* _tables;
    size_t _next = 0;
};

}  // namespace

// ---- DiceStoreItem ----

Signal<int32_t, int32_t>& DiceStoreItem::DiceSelected() {
    static Signal<int32_t, int32_t> signal;
    return signal;
}

float DiceStoreItem::Height() const {
    const auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->SizeDelta.y : kSize.y;
}

void DiceStoreItem::SetUI(const Configuration::MarketDice& diceInfo) {
    _diceInfo = diceInfo;
    SetState();
    _parts.Name->String = diceInfo.Name;
    if (DiceTextureController* textures = DiceTextureController::Instance()) {
        _parts.Image->SetTexture(textures->GetDiceTexture(diceInfo.DiceId));
    }
    if (_offer.State == State::None) {
        Log::Error("Dice state is None | SetUI");
        return;
    }
    ShowState();
}

void DiceStoreItem::SetUI() {
    if (_diceInfo) {
        SetUI(*_diceInfo);
    }
}

void DiceStoreItem::SetState() {
    Save::SaveGame* store = _store.Records();
    _offer = store != nullptr && _diceInfo
                 ? DecideSkinOffer(*_diceInfo, store->DiceData(), store->PlayerData())
                 : SkinOffer{};
}

void DiceStoreItem::ShowState() {
    Save::SaveGame* store = _store.Records();
    const Save::PlayerData& player = store->PlayerData();
    const Configuration::MarketDice& dice = *_diceInfo;
    const References* references = _store.Shared();
    const std::array<std::string, 2> sprites =
        references != nullptr ? references->DiceButtonSprites
                              : std::array<std::string, 2>{Theme::Art::Button, Theme::Art::Button};
    UI::Button& button = *_parts.BuyButton;
    UI::Image& face = *_parts.BuyButtonImage;
    UI::Text& label = *_parts.ButtonText;

    _parts.LockObject->SetActive(_offer.State == State::Locked);
    _parts.ActiveIcon->SetActive(_offer.State == State::InUse);
    _parts.AdObjects->SetActive(_offer.State == State::PurchasableWithAds);
    button.GetGameObject().SetActive(_offer.State != State::Locked);
    label.GetGameObject().SetActive(_offer.State != State::PurchasableWithAds);
    face.SetEnabled(_offer.State != State::InUse);
    if (auto* group = button.GetGameObject().GetComponent<UI::CanvasGroup>()) {
        group->Alpha =
            _offer.State == State::Purchasable && !_offer.Affordable ? kDisabledAlpha : 1.0f;
    }

    switch (_offer.State) {
        case State::InUse:
            button.Interactable = false;
            label.String = Upper("inUse");
            label.Color = Colors::Player;
            break;
        case State::Usable:
            button.Interactable = true;
            label.String = Upper("use");
            label.Color = Colors::Ink;
            face.Sprite = sprites[0];
            face.Color = Colors::Plain;
            break;
        case State::Purchasable: {
            const bool free = dice.UnlockPrice.RawExponent() == 0.0;
            const bool affordable = _offer.Affordable;
            button.Interactable = affordable;
            label.String =
                free ? SceneKit::Localized("free")
                     : Localization::FormatText("<sprite=0> {0}", {dice.UnlockPrice.ToString()});
            // Out of reach, the button looks disabled (a faded plain face) and the price still
            // reads on it.
            label.Color = affordable ? Colors::OnAction : Colors::InkMuted;
            face.Sprite = sprites[1];
            face.Color = affordable ? Colors::Action : Colors::Plain;
            break;
        }
        case State::PurchasableWithAds: {
            button.Interactable = true;
            const std::string needed = dice.UnlockPrice.ToString();
            _parts.AdText->String = Localization::FormatText(
                "{0}/{1}", {std::to_string(player.DiceAdsWatched), needed});
            const float ads = static_cast<float>(dice.UnlockPrice.RawPrecision());
            _parts.AdBar->FillAmount =
                ads > 0.0f ? std::clamp(static_cast<float>(player.DiceAdsWatched) / ads, 0.0f, 1.0f)
                           : 1.0f;
            face.Sprite = sprites[1];
            face.Color = Colors::Action;
            break;
        }
        case State::Locked:
            // Said once, where the button would be; the padlock covers the die.
            button.Interactable = false;
            label.String = Localization::FormatText(SceneKit::Localized("levelValue"),
                                                    {std::to_string(dice.UnlockLevel)});
            label.Color = Colors::InkMuted;
            face.Sprite = sprites[0];
            break;
        case State::None:
            break;
    }
}

std::string DiceStoreItem::ConfirmationText() const {
    if (!_diceInfo) {
        return {};
    }
    return Localization::FormatText(
        SceneKit::Localized("buyNamed"),
        {_diceInfo->Name, "<sprite=0> " + _diceInfo->UnlockPrice.ToString()});
}

void DiceStoreItem::DiceButtonClicked() {
    Save::SaveGame* store = _store.Records();
    if (store == nullptr || !_diceInfo) {
        return;
    }
    switch (_offer.State) {
        case State::None:
            Log::Error("Dice state is None | DiceButtonClicked");
            return;
        case State::InUse:
        case State::Locked:
            return;
        case State::Usable: {
            const int32_t previous = store->DiceData().DiceInUse;
            store->DiceData().SelectDice(_diceInfo->DiceId);
            DiceSelected().Emit(previous, _diceInfo->DiceId);
            SoundManager::PlayAudio(SoundManager::Audio::SelectDice);
            return;
        }
        case State::Purchasable:
            _store.ShowConfirmationPopup(*this);
            return;
        case State::PurchasableWithAds:
            WatchAd();
            return;
    }
}

void DiceStoreItem::WatchAd() {
    AdsController* ads = AdsController::Instance();
    if (ads == nullptr) {
        return;
    }
    // The reward is the player's even if the store is gone by the time it arrives.
    std::weak_ptr<const void> alive = Lifetime();
    ads->ShowRewarded([this, alive, store = _store.Records()] {
        if (store == nullptr) {
            return;
        }
        store->PlayerData().CountDiceAdWatched();
        store->SaveOutcome();
        if (!alive.expired()) {
            SetUI();
            _store.RefreshAdDices();
        }
    });
}

void DiceStoreItem::OnDicePurchased() {
    Save::SaveGame* store = _store.Records();
    if (store == nullptr || !_diceInfo) {
        return;
    }
    Save::DiceData& record = store->DiceData();
    if (DecidePurchase(*_diceInfo, record, store->PlayerData()) != PurchaseVerdict::Allowed) {
        // The records moved while the question was up: nothing is bought, the entry shows why.
        if (_store.ConfirmationPopup != nullptr) {
            _store.ConfirmationPopup->Exit();
        }
        SetUI();
        return;
    }
    const int32_t previous = record.DiceInUse;
    BuySkin(*_diceInfo, record, store->PlayerData());
    store->SaveOutcome();
    DiceSelected().Emit(previous, _diceInfo->DiceId);
    SoundManager::PlayAudio(SoundManager::Audio::SelectDiceBuy);
    if (_store.ConfirmationPopup != nullptr) {
        _store.ConfirmationPopup->Exit();
    }
}

// ---- DiceStore ----

void DiceStore::OpenDiceStore() {
    Enter();
    if (_scroll != nullptr && _scroll->Content != nullptr) {
        _scroll->StopMovement();
        _scroll->Content->AnchoredPosition.y = 0.0f;
    }
}

void DiceStore::ShowConfirmationPopup(DiceStoreItem& item) {
    if (ConfirmationPopup == nullptr) {
        return;
    }
    ConfirmationPopup->SetPositiveButtonListener([&item] { item.OnDicePurchased(); });
    if (UI::Text* title = ConfirmationPopup->GetParts().TitleText) {
        title->String = item.ConfirmationText();
        // A long name steps down to the body size rather than run past the card.
        title->FontSize = Theme::TextSize::Title;
        if (title->PreferredSize().x > kConfirmTitleWidth) {
            title->FontSize = Theme::TextSize::Body;
        }
    }
    ConfirmationPopup->Enter();
}

void DiceStore::RefreshShop() {
    ShowGold();
    for (DiceStoreItem* item : _dices) {
        item->SetUI();
    }
}

void DiceStore::ShowGold() {
    if (_gold != nullptr && _records != nullptr) {
        _gold->String =
            Localization::FormatText("{0} <sprite=0>", {_records->PlayerData().Gold.ToString()});
    }
}

void DiceStore::RefreshAdDices() {
    for (DiceStoreItem* item : _adDices) {
        item->SetUI();
    }
}

void DiceStore::OnEnable() {
    _selected = DiceStoreItem::DiceSelected().Connect(
        [this](int32_t oldId, int32_t newId) { OnDiceSelected(oldId, newId); });
    // A price out of reach becomes pressable as soon as the gold is there.
    _goldChanged = Save::PlayerData::GoldChanged().Connect([this] { RefreshShop(); });
    if (!_isInitialized) {
        ShowGold();
        BuildStore();
    } else {
        // Gold and levels move while the store is closed.
        RefreshShop();
    }
}

void DiceStore::OnDisable() {
    _selected.Disconnect();
    _goldChanged.Disconnect();
}

void DiceStore::Update() {
    // One frame after the ad entries came in the grid has placed them; it is not needed again.
    if (_adsShownFrame >= 0 && GetEngine().GetTime().FrameCount() > _adsShownFrame) {
        _adsShownFrame = -1;
        if (_gridLayoutGroup != nullptr) {
            _gridLayoutGroup->SetEnabled(false);
        }
    }
}

void DiceStore::OnDiceSelected(int32_t oldDiceId, int32_t newDiceId) {
    for (DiceStoreItem* item : _dices) {
        if (item->DiceId() == oldDiceId || item->DiceId() == newDiceId) {
            item->SetUI();
        }
    }
}

void DiceStore::BuildStore() {
    if (_diceItemParent == nullptr || _tables == nullptr) {
        return;
    }
    for (const Configuration::MarketDice& dice : _tables->Dice().MarketDices) {
        DiceStoreItem& item = BuildDiceStoreItem(GetWorld(), *_diceItemParent, *this);
        // Named by skin, so that scripts and tests can reach each entry.
        item.GetGameObject().SetName("Dice" + std::to_string(dice.DiceId));
        item.SetUI(dice);
        _dices.push_back(&item);
        if (dice.IsUnlockableAds) {
            _adDices.push_back(&item);
        }
    }
    const AdsController* ads = AdsController::Instance();
    if (ads == nullptr || !ads->IsRewardedLoaded()) {
        for (DiceStoreItem* item : _adDices) {
            item->GetGameObject().SetActive(false);
        }
        if (!_adDices.empty()) {
            _adsReady = AdsController::EnableButtons().Connect([this] { ShowAdDices(); });
        }
    }
    FitContainer();
    _isInitialized = true;
    // A cloud load replaces the dice record: ownership, the skin in use and the ads watched.
    if (CloudController* cloud = CloudController::Instance()) {
        _cloudLoaded = cloud->UpdateShop.Connect([this] { RefreshShop(); });
    }
}

void DiceStore::FitContainer() {
    // Sized for the entries shown, three a row: hidden ad entries leave no empty rows below.
    const auto shown = static_cast<int32_t>(std::count_if(
        _dices.begin(), _dices.end(),
        [](const DiceStoreItem* item) { return item->GetGameObject().ActiveSelf(); }));
    const int32_t rows = shown == 0 ? 0 : (shown - 1) / 3 + 1;
    if (auto* rect = _diceItemParent->GetComponent<UI::RectTransform>(); rect != nullptr) {
        rect->SizeDelta.y = DiceStoreItem::kSize.y * static_cast<float>(rows) +
                            kRowGap * static_cast<float>(std::max(rows - 1, 0)) + 2.0f * kGridPad;
    }
    if (_gridLayoutGroup != nullptr) {
        _gridLayoutGroup->LayoutNow();
    }
}

void DiceStore::ShowAdDices() {
    _adsReady.Disconnect();
    for (DiceStoreItem* item : _adDices) {
        item->GetGameObject().SetActive(true);
    }
    FitContainer();
    _adsShownFrame = GetEngine().GetTime().FrameCount();
}

// ---- Building ----

DiceStoreItem& BuildDiceStoreItem(Engine::World& world, GameObject& parent, DiceStore& store) {
    using SceneKit::AddFrame;
    using SceneKit::AddImage;
    using SceneKit::MakeElement;
    const float width = DiceStoreItem::kSize.x;
    GameObject& root = MakeElement(world, parent, "DiceStoreItem", {0, 0}, DiceStoreItem::kSize);
    // The tile takes the presses that start a drag of the list.
    AddFrame(root, Theme::Art::Card, 40.0f, Colors::CardStripe);

    DiceStoreItem::Parts parts;
    parts.Name = &Label(FromTop(world, root, "Name", 0, 70, {width - 30.0f, 100}),
                        Theme::TextSize::Caption, Colors::Ink);

    GameObject& picture = FromTop(world, root, "Picture", 0, 208, Vec2(kDieSide + 20.0f));
    GameObject& body = world.CreateObject("Die", &picture);
    body.AddComponent<Engine::MeshRenderer>();
    parts.Image = &body.AddComponent<Dice3d>(kDieSide);
    body.GetTransform().LocalRotation = Engine::EulerToQuaternion(kDieTurn);

    parts.ActiveIcon = &FromTop(world, root, "ActiveIcon", 100, 143, {80, 80});
    AddImage(*parts.ActiveIcon, "store/check").RaycastTarget = false;

    // Over the die: a veil, the padlock and the level that opens the skin.
    parts.LockObject = &MakeElement(world, root, "Lock", {0, 0}, {0, 0});
    parts.LockObject->GetComponent<UI::RectTransform>()->Stretch();
    GameObject& veil = FromTop(world, *parts.LockObject, "Veil", 0, 208, Vec2(kDieSide + 30.0f));
    UI::Image& veilImage = AddFrame(veil, Theme::Art::Card, 40.0f, Colors::CardStripe);
    veilImage.Color.a = 0.7f;
    veilImage.RaycastTarget = false;
    AddImage(FromTop(world, *parts.LockObject, "Padlock", 0, 203, {90, 90}), "store/lock")
        .RaycastTarget = false;

    // The label lives beside the button, not in it, so that "Level n" reads while the button
    // is hidden.
    GameObject& buttonElement = FromTop(world, root, "BuyButton", 0, 405, {260, 130});
    AddFrame(buttonElement, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
    // Faded while the gold cannot pay the price.
    buttonElement.AddComponent<UI::CanvasGroup>();
    UI::Button& button = buttonElement.AddComponent<UI::Button>();
    parts.BuyButton = &button;
    parts.BuyButtonImage = button.GetGameObject().GetComponent<UI::Image>();
    GameObject& label = FromTop(world, root, "ButtonText", 0, 399, {250, 110});
    parts.ButtonText = &Label(label, Theme::TextSize::Body, Colors::Ink);

    // Ads: the bar of ads watched above the button, the count on the button's face.
    parts.AdObjects = &MakeElement(world, root, "Ads", {0, 0}, {0, 0});
    parts.AdObjects->GetComponent<UI::RectTransform>()->Stretch();
    GameObject& track = FromTop(world, *parts.AdObjects, "AdBarFrame", 0, 318, {240, 24});
    UI::Image& trackImage = AddImage(track, "");
    trackImage.Color = Colors::InkMuted;
    trackImage.Color.a = 0.3f;
    trackImage.RaycastTarget = false;
    GameObject& fill = FromTop(world, *parts.AdObjects, "AdBar", 0, 318, {240, 24});
    parts.AdBar = &AddImage(fill, "");
    parts.AdBar->Color = Colors::Gold;
    parts.AdBar->Fill = Engine::FillMethod::Horizontal;
    parts.AdBar->RaycastTarget = false;
    AddImage(FromTop(world, *parts.AdObjects, "AdIcon", -70, 399, {64, 64}), "store/ad")
        .RaycastTarget = false;
    parts.AdText = &Label(FromTop(world, *parts.AdObjects, "AdText", 30, 399, {150, 110}),
                          Theme::TextSize::Body, Colors::OnAction);

    auto& item = root.AddComponent<DiceStoreItem>(store, parts);
    button.OnClick.AddListener(item, [&item] { item.DiceButtonClicked(); });
    return item;
}

void BuildDiceStore(Engine::World& world, MenuLayout& layout) {
    using SceneKit::Localized;
    using SceneKit::MakeElement;
    GameObject& root = SceneKit::MakeStretched(world, *layout.Popups, "DiceStore");
    auto& group = root.AddComponent<UI::CanvasGroup>();
    SceneKit::AddImage(SceneKit::MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;

    // The card keeps a margin round it on every phone shape and grows with taller ones.
    GameObject& panel = SceneKit::MakeStretched(world, root, "Panel");
    panel.GetComponent<UI::RectTransform>()->SizeDelta = {-60.0f, -160.0f};
    SceneKit::AddFrame(panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    SceneKit::AddShadow(world, panel);

    Popup::Parts parts;
    parts.Group = &group;
    parts.TitleText = &Label(FromTop(world, panel, "Title", -140, 95, {600, 110}),
                             Theme::TextSize::Title, Colors::Ink);
    parts.TitleText->String = Localized("diceStore");
    // What the player can spend, on the same dark panel as the menu's counter.
    GameObject& goldPanel = FromTop(world, panel, "GoldPanel", 330, 95, {310, 110});
    SceneKit::AddFrame(goldPanel, Theme::Art::Card, 40.0f, Colors::FeltEdge).RaycastTarget = false;
    UI::Text& gold = Label(SceneKit::MakeStretched(world, goldPanel, "Gold"), Theme::TextSize::Body,
                           Colors::Gold);

    // The list between the title and the close button.
    constexpr float kTop = 170.0f;
    constexpr float kBottom = 230.0f;
    GameObject& view = SceneKit::MakeStretched(world, panel, "Scroll");
    auto& viewRect = *view.GetComponent<UI::RectTransform>();
    viewRect.SizeDelta = {-2.0f * 40.0f, -(kTop + kBottom)};
    viewRect.AnchoredPosition = {0.0f, (kBottom - kTop) / 2.0f};
    // Clear, but it takes the presses between the entries so the whole list drags.
    SceneKit::AddImage(view, "").Color = {1, 1, 1, 0};
    view.AddComponent<UI::RectMask>();
    GameObject& content = world.CreateObject("Items", &view);
    auto& contentRect = content.AddComponent<UI::RectTransform>();
    contentRect.AnchorMin = {0.0f, 1.0f};
    contentRect.AnchorMax = {1.0f, 1.0f};
    contentRect.Pivot = {0.5f, 1.0f};
    contentRect.SizeDelta = {0.0f, 0.0f};
    auto& grid = content.AddComponent<UI::GridLayoutGroup>();
    grid.CellSize = DiceStoreItem::kSize;
    grid.Spacing = {kColumnGap, kRowGap};
    grid.Pad = {0.0f, 0.0f, kGridPad, kGridPad};
    grid.ConstraintMode = UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.ConstraintCount = 3;
    auto& scroll = view.AddComponent<UI::ScrollRect>();
    scroll.Content = &contentRect;
    scroll.Horizontal = false;

    UI::Button& close = SceneKit::MakeButton(world, panel, "CloseButton", Localized("close"),
                                             {0, 0}, {460, 150}, SceneKit::ButtonRole::Plain);
    {
        auto& rect = *close.GetGameObject().GetComponent<UI::RectTransform>();
        rect.AnchorMin = rect.AnchorMax = {0.5f, 0.0f};
        rect.AnchoredPosition = {0.0f, 115.0f};
    }

    DiceStore::StoreParts own;
    own.Store = layout.Context->Store;
    own.Tables = layout.Context->Tables;
    own.References = layout.References;
    own.DiceItemParent = &content;
    own.GridLayoutGroup = &grid;
    own.Scroll = &scroll;
    own.Gold = &gold;
    auto& store = root.AddComponent<DiceStore>(parts, own);
    close.OnClick.AddListener(store, [&store] { store.Exit(); });
    root.SetActive(false);

    // Drawn over the store, and closed by the back button before it.
    Popup& confirm = SceneKit::MakeQuestionPopup(world, *layout.Popups, "DiceStoreConfirm");
    confirm.SetTexts("", Localized("buyMessage"))
        .SetPositiveButtonTexts(Localized("buy"))
        .SetNegativeButtonTexts(Localized("cancel"))
        .SetNegaiveButtonListener([&confirm] { confirm.Exit(); });
    store.ConfirmationPopup = &confirm;

    world.CreateObject("DiceStoreWarmup").AddComponent<DiceSkinWarmup>(layout.Context->Tables);

    store.CloseOnBack();
    confirm.CloseOnBack();
    if (References* references = layout.References) {
        references->_diceStore = &store;
    }
}

}  // namespace Tesk::App
