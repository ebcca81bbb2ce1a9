#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/minigames/MiniGameHub.h"
#include "core/save/SaveEnums.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Task.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {
class Button;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

struct MenuLayout;
class OverlayStack;

/// The menu's mini-game hub: it opens a game over the menu (through the menu's overlay stack,
/// so the back key closes it unless a play runs), owns the tickets' cooldowns and their
/// countdowns on the run's calendar clock, the hub's frame (the gold counter, the back
/// button, the result line) and the coin flight that credits a win once, on its first coin's
/// landing. A decided prize is kept beside the records until then, so a game closed or killed
/// before its coins land is paid at the next start.
class MiniGameController : public Engine::Component, public IMiniGameHub {
public:
    static constexpr int kCoinsPerStream = 5;
    static constexpr float kCoinInterval = 0.1f;
    static constexpr float kCoinFlight = 0.5f;
    /// The preference that keeps a decided prize until it is credited ("<game> <gold>").
    static constexpr const char* kKeptPrizeKey = "MiniGamePrize";
    /// The preferences that keep each game's real time since its last play (`Cooldown::Track`).
    static constexpr std::array<const char*, 3> kTrackKeys = {"SpinClock", "ScratchClock",
                                                              "SevenUpClock"};

    enum class State : uint8_t { Idle, Playing };

    /// What the hub drives, all under its own root but the menu's screens.
    struct View {
        /// The hub's root: the overlay the back key closes; stays shown for the coins.
        Engine::GameObject* Root = nullptr;
        Engine::GameObject* Backdrop = nullptr;
        /// The frame: gold counter, back button, result line.
        Engine::GameObject* GeneralUI = nullptr;
        /// The three game views, in `MiniGames::kGames` order.
        std::array<Engine::GameObject*, 3> Games{};
        /// The menu's own screens, hidden while a game is open.
        std::vector<Engine::GameObject*> Canvases;
        UI::Text* GoldText = nullptr;
        UI::Button* BackButton = nullptr;
        UI::Text* WinText = nullptr;
        UI::Text* PrizeText = nullptr;
        /// The layer the coins fly in, over the frame.
        Engine::GameObject* GoldParent = nullptr;
    };

    MiniGameController(AppContext& context, OverlayStack* overlays)
        : _context(context), _overlays(overlays) {}

    /// Sets what it drives; the game views are built with the hub, so they come after it.
    void SetView(View view) { _view = std::move(view); }

    /// Opens `type` over the menu; `None` opens nothing.
    void OpenMiniGame(MiniGameType type);
    /// The back button: closes the hub and shows the menu again.
    void CloseMiniGame();
    /// The back key: closes the hub unless a play is running (then it does nothing).
    void Back();
    /// Gives the back button back.
    void OnEndedMiniGame();
    /// Writes the gold counter.
    void SetGoldText();
    /// Opens the mini-game a reminder the player opened announced (`AppContext::OpenOnMenu`),
    /// unless a game is open already.
    void OpenRemindedGame();

    /// The game open over the menu, or `None`.
    MiniGameType OpenGame() const;
    State GetState() const { return _state; }
    bool BackEnabled() const;
    /// What `type`'s countdown last counted, seconds.
    double RemainingTime(MiniGameType type) const;
    /// Coins made so far (for the flight's tests and figures).
    int CoinsSpawned() const { return _coinsSpawned; }

    /// The mini-games' countdown text: hours and minutes from an hour up, else minutes and
    /// seconds, each part but the hours led by a space.
    static std::string ConvertToTimerFormat(double seconds);

    // IMiniGameHub
    void OnStartedMiniGame() override;
    void SetPrizeText(bool active, int64_t prize, std::vector<Engine::Vec2> from,
                      Analytics::ItemTypes type) override;
    void DisableWinText() override;
    void KeepDecidedPrize(MiniGameType game, int64_t prize) override;
    void SetLastPlayTime(MiniGameType game) override;
    void StartCountdown(MiniGameType game) override;
    std::string TimeText(MiniGameType game) const override;
    void ResetNotifications() override;
    Signal<MiniGameType, const std::string&>& CountdownChanged() override {
        return _countdownChanged;
    }
    AppContext& Context() override { return _context; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task CountDown(MiniGameType game);
    Engine::Task CoinStream(Engine::Vec2 from);
    void SpawnCoin(Engine::Vec2 from);
    void CoinArrived(Engine::GameObject& coin);
    void Credit();
    /// Seconds left of `game`'s cooldown on real time, its track kept up to date.
    double MeasureRemaining(MiniGameType game);
    void SetResultShown(bool shown);
    void CreditKeptPrize();
    void ClearKeptPrize();

    struct Flight {
        Engine::TweenHandle Tween;
        Engine::GameObject* Coin = nullptr;
        std::weak_ptr<const void> CoinLife;
    };
    struct Pending {
        int64_t Prize = 0;
        Analytics::ItemTypes Type = Analytics::ItemTypes::None;
    };

    AppContext& _context;
    OverlayStack* _overlays;
    View _view;
    MiniGameType _openGameType = MiniGameType::None;
    State _state = State::Idle;
    bool _open = false;
    std::array<double, 3> _remainingTime{};
    std::array<Engine::CoroutineHandle, 3> _countdowns{};
    std::optional<Pending> _pending;
    std::vector<Flight> _flights;
    int _coinsSpawned = 0;
    Signal<MiniGameType, const std::string&> _countdownChanged;
    Connection _goldChanged;
};

/// Builds the hub (its frame and the three game views) over the menu's popups and sets
/// `layout.MiniGames`.
MiniGameController& BuildMiniGameHub(Engine::World& world, MenuLayout& layout);

}  // namespace Tesk::App
