#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/Popup.h"
#include "core/config/DiceConfig.h"
#include "core/signal/Signal.h"
#include "core/store/DiceStoreRules.h"
#include "engine/math/Math.h"

namespace Configuration {
class Configs;
}

namespace Tesk::App {

class Dice3d;

}  // namespace Tesk::App

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class DiceStore;
class References;

/// One skin of the dice store: its name, a die in its colours, and a button whose meaning
/// follows the skin's state (in use, use it, buy it, watch ads for it, or locked until a
/// level). The state is worked out again from the records every time the entry is shown, by
/// the store's rule (`DecideSkinOffer`).
class DiceStoreItem : public Engine::Component {
public:
    /// An entry's state; `None` only for an entry without a skin or records.
    using DiceState = SkinState;

    /// The entry's widgets, made by the store's entry builder.
    struct Parts {
        UI::Text* Name = nullptr;
        /// Drawn over the buy button (not inside it), so it still reads while the button is
        /// hidden: "Level 4" on a locked skin.
        UI::Text* ButtonText = nullptr;
        UI::Text* AdText = nullptr;
        /// The skin's picture: a die body painted with the skin's match texture.
        Dice3d* Image = nullptr;
        UI::Image* BuyButtonImage = nullptr;
        UI::Image* AdBar = nullptr;
        UI::Button* BuyButton = nullptr;
        Engine::GameObject* AdObjects = nullptr;
        Engine::GameObject* ActiveIcon = nullptr;
        Engine::GameObject* LockObject = nullptr;
    };

    /// An entry's cell in the store's grid.
    static constexpr Engine::Vec2 kSize{300.0f, 480.0f};

    DiceStoreItem(DiceStore& store, Parts parts) : _store(store), _parts(parts) {}

    /// Raised with the skin in use before and after a selection or a purchase.
    static Signal<int32_t, int32_t>& DiceSelected();

    /// Shows the entry for `diceInfo`: its state from the records, then its widgets.
    void SetUI(const Configuration::MarketDice& diceInfo);
    /// Shows the entry again for its own skin; nothing before it has one.
    void SetUI();
    /// The confirmation's question: "Buy Midnight for <coin> 5K?".
    std::string ConfirmationText() const;
    /// The entry's button, by state.
    void DiceButtonClicked();
    /// The confirmation's buy button: buys the skin and selects it at once.
    void OnDicePurchased();

    /// The skin's id, -1 without one.
    int32_t DiceId() const { return _diceInfo ? _diceInfo->DiceId : -1; }
    /// The entry's height on screen.
    float Height() const;
    DiceState State() const { return _offer.State; }
    bool IsAdDice() const { return _diceInfo && _diceInfo->IsUnlockableAds; }
    const Parts& GetParts() const { return _parts; }

private:
    void SetState();
    void ShowState();
    void WatchAd();

    DiceStore& _store;
    Parts _parts;
    SkinOffer _offer;
    std::optional<Configuration::MarketDice> _diceInfo;
};

/// The dice store popup: a card with the title, a scrolling three-column grid with one entry
/// per skin of the catalogue (in catalogue order) and a close button. It builds its entries
/// the first time it is shown. Ad-unlockable entries wait, hidden, until a rewarded ad is
/// ready, since their button could do nothing before.
class DiceStore : public Popup {
public:
    /// The store's own widgets besides the popup's, and what it reads and pays into.
    struct StoreParts {
        /// Whose dice and player records the entries show and change; without one every entry
        /// shows nothing and buys nothing.
        Save::SaveGame* Store = nullptr;
        /// Where the catalogue of skins is listed; without it the store stays empty.
        const Configuration::Configs* Tables = nullptr;
        /// The menu's shared objects, whose buy-button pictures the entries wear (the plain
        /// button without them).
        const App::References* References = nullptr;
        /// The entries' container, inside the scroll view.
        Engine::GameObject* DiceItemParent = nullptr;
        UI::GridLayoutGroup* GridLayoutGroup = nullptr;
        UI::ScrollRect* Scroll = nullptr;
        /// The player's gold, beside the title.
        UI::Text* Gold = nullptr;
    };

    DiceStore(Popup::Parts parts, StoreParts store)
        : Popup(parts),
          _records(store.Store),
          _tables(store.Tables),
          _references(store.References),
          _diceItemParent(store.DiceItemParent),
          _gridLayoutGroup(store.GridLayoutGroup),
          _scroll(store.Scroll),
          _gold(store.Gold) {}

    /// Asks to confirm a purchase; set by the builder.
    Popup* ConfirmationPopup = nullptr;

    /// Shows the store scrolled to its top.
    void OpenDiceStore();
    /// Shows the confirmation, whose buy button then buys `item`'s skin.
    void ShowConfirmationPopup(DiceStoreItem& item);
    /// Shows every entry again from the records: after a cloud load replaced them (the cloud
    /// copy calls this once it exists), and whenever the store opens again.
    void RefreshShop();
    /// Shows the ad entries again: the ad counter is shared by every ad skin.
    void RefreshAdDices();

    const std::vector<DiceStoreItem*>& Dices() const { return _dices; }
    /// The records it is built with, none without.
    Save::SaveGame* Records() const { return _records; }
    /// The menu's shared objects it is built with, none without.
    const App::References* Shared() const { return _references; }
    bool IsInitialized() const { return _isInitialized; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildStore();
    void ShowGold();
    void OnDiceSelected(int32_t oldDiceId, int32_t newDiceId);
    void ShowAdDices();
    void FitContainer();

    Save::SaveGame* _records;
    const Configuration::Configs* _tables;
    const App::References* _references;
    Engine::GameObject* _diceItemParent;
    UI::GridLayoutGroup* _gridLayoutGroup;
    UI::ScrollRect* _scroll;
    UI::Text* _gold;
    std::vector<DiceStoreItem*> _dices;
    std::vector<DiceStoreItem*> _adDices;
    bool _isInitialized = false;
    /// The frame the ad entries came in; the grid's automatic layout goes off after it.
    int64_t _adsShownFrame = -1;
    Connection _selected;
    Connection _goldChanged;
    Connection _adsReady;
    Connection _cloudLoaded;
};

/// One store entry for the grid under `parent`, not yet shown for a skin.
DiceStoreItem& BuildDiceStoreItem(Engine::World& world, Engine::GameObject& parent,
                                  DiceStore& store);

}  // namespace Tesk::App
