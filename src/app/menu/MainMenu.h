#pragma once

#include <cstdint>
#include <string>

#include "app/AppContext.h"
#include "app/ui/Popup.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::App {

class References;

/// The minimum bet of the room stored in `store`'s game record: what the menu's gold offers
/// are measured in. An index outside the room table (an old save, a shortened table) is read
/// as the nearest room with a warning; 0 without a save store or tables.
int64_t StoredRoomMinBet(const Save::SaveGame* store, const Configuration::Configs* tables);

/// "<sprite=0> +{0}" with `amount` as gold text: the watch-and-earn reward.
std::string WatchEarnRewardText(int64_t amount);

/// Offered when the player cannot pay a bet: the room's minimum bet for free, or five times
/// it for a rewarded ad. Its positive button is the ad, its negative one the free claim; the
/// ad button takes presses only while an advertisement is ready.
class NoGoldPopup : public Popup {
public:
    /// How many times the free claim an advertisement pays.
    static constexpr int64_t kAdMultiplier = 5;
    /// How faint the ad button is while no advertisement is ready.
    static constexpr float kDisabledAlpha = 0.45f;

    /// `store` is paid into and holds the stored room, `tables` the rooms; without a store
    /// the offers are of nothing and pay nothing.
    NoGoldPopup(Popup::Parts parts, Save::SaveGame* store, const Configuration::Configs* tables)
        : Popup(parts), _store(store), _tables(tables) {}

    /// Reads the stored room's minimum bet, writes both offers on the buttons and opens.
    void Show();
    /// Pays the minimum bet (no advertisement needed) and closes.
    void OnClaimClicked();
    /// Shows a rewarded advertisement; its reward pays five times the minimum bet and closes.
    void OnAdClicked();

    /// The minimum bet the open offers are made of.
    int64_t MinBet() const { return _minbet; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshAdButton();

    Save::SaveGame* _store;
    const Configuration::Configs* _tables;
    int64_t _minbet = 0;
    /// Between `Show` and the first payout: a second press of a closing popup pays nothing.
    bool _offerOpen = false;
    Connection _adReady;
};

/// The menu scene's controller: the play, store, rules, settings and mini-game buttons, the
/// watch-and-earn offer, and the no-gold popup when the menu opens with less gold than the
/// stored room's minimum bet.
class MainMenuController : public Engine::Component {
public:
    /// How long "tryAgain" stays on the watch-and-earn button when no advertisement is ready.
    static constexpr float kTryAgainSeconds = 0.5f;

    /// The play types the play buttons pass.
    static constexpr int32_t kPlayNow = 1;
    static constexpr int32_t kRooms = 2;
    static constexpr int32_t kSolo = 3;

    struct Fields {
        /// The panel that offers the advertisement.
        Popup* WatchEarnPanel = nullptr;
        /// The label of the button that asks for the advertisement (it shows "tryAgain").
        UI::Text* WatchEarnButtonText = nullptr;
        /// The mark beside it, hidden while "tryAgain" takes the button's width.
        Engine::GameObject* WatchEarnIcon = nullptr;
        /// The reward shown in the panel.
        UI::Text* PopUpGoldText = nullptr;
        /// The reward shown on the menu's own watch-and-earn button.
        UI::Text* MenuGoldText = nullptr;
        /// The menu's watch-and-earn button, disabled (and saying why) while no
        /// advertisement is ready.
        UI::Button* WatchEarnButton = nullptr;
        NoGoldPopup* NoGold = nullptr;
        /// The run's context.
        AppContext* Context = nullptr;
        /// The store the play buttons write the mode into and rewards are paid into.
        Save::SaveGame* Store = nullptr;
        /// The rooms the stored room's minimum bet is read from.
        const Configuration::Configs* Tables = nullptr;
        /// The popups and panels the buttons open.
        const App::References* References = nullptr;
    };

    explicit MainMenuController(Fields fields) : _f(fields) {}

    /// A play button: 1 play now, 2 rooms, 3 solo. Writes the mode into the game record and
    /// reports the press; any other value only marks the record.
    void PlayButtonPressed(int32_t buttonType);
    void HowToPlayClicked();
    void SettingsClicked();
    /// The watch-and-earn request: shows the advertisement when one is ready, else "tryAgain"
    /// on the button for `kTryAgainSeconds`.
    void WatchAndEarnClicked();
    /// Shows the advertisement (its reward pays the minimum bet) and closes the panel.
    void WatchAdClicked();
    void MarketClicked();

    /// The stored room's minimum bet, read when the menu started.
    int64_t MinBet() const { return _minbet; }

    /// Whether the menu's watch-and-earn button offers an advertisement now.
    bool WatchEarnOffered() const { return _adOffered; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetWatchEarnTexts();
    /// The menu's watch-and-earn button follows whether an advertisement is ready.
    void ShowWatchEarnTile(bool offered);

    Fields _f;
    int64_t _minbet = 0;
    bool _adOffered = false;
};

}  // namespace Tesk::App
