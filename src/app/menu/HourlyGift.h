#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/schedule/Task.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Events {
class EventBus;
}

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Button;
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// The menu's hourly gift: 500 gold once an hour, measured on the calendar clock from
/// `PlayerData.LastHourlyTime`. While the hour runs it shows a countdown and takes no
/// presses; once it is over it shows "ready", breathes and can be claimed, and a claim flies
/// five coins to the gold counter and pays when the first one lands, which the label then
/// says ("+500" and the coin) for `kPaidSeconds`.
class HourlyGiftButton : public Engine::Component {
public:
    static constexpr int kCoins = 5;
    static constexpr float kCoinInterval = 0.1f;
    static constexpr float kCoinFlight = 0.1f;
    static constexpr float kBreatheScale[2] = {1.05f, 0.95f};
    static constexpr float kBreatheSeconds = 1.0f;
    /// How long the label says what a claim paid ("+500" and the coin) before the countdown.
    static constexpr float kPaidSeconds = 1.5f;
    /// The flying coin's picture, the gold icon of the whole game.
    static constexpr const char* kCoinSprite = "Gold";

    /// What it drives, all borrowed from its own subtree except the coins' target and layer,
    /// and the store it reads and pays into.
    struct View {
        /// Whose player record holds the claim time and the gold; without one the gift stays
        /// closed.
        Save::SaveGame* Store = nullptr;
        UI::Button* Button = nullptr;
        /// The face of the button, tinted by the state.
        UI::Image* Face = nullptr;
        UI::Text* Text = nullptr;
        UI::Image* CdImage = nullptr;
        /// Where the coins fly to (the gold counter).
        Engine::GameObject* GoldTarget = nullptr;
        /// Where the coins are made: a layer over the menu, so they fly above everything.
        Engine::GameObject* CoinLayer = nullptr;
        std::string CdSprite;
        std::string ReadySprite;
        /// Where a claim is raised; none raises nothing.
        Events::EventBus* Events = nullptr;
    };

    explicit HourlyGiftButton(View view);

    /// The button's press handler: claims the gift when it is ready.
    void Claim();

    bool IsReady() const { return _ready; }
    /// Seconds left in the current hour as the countdown last stepped them.
    double RemainingTime() const { return _remainingTime; }

    /// The countdown text of `seconds`: minutes and seconds, each part led by a space.
    static std::string ConvertToTimerFormat(double seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task StartCD();
    Engine::Task AnimateGold();
    void SetReady(bool ready);
    void Breathe();
    void StopBreathing();
    void SpawnCoin();
    void CoinArrived(Engine::GameObject& coin);
    void PayGift();
    void RestartCountdown();
    void ShowCountdown();
    Engine::Task ShowPaid();

    struct Flight {
        Engine::TweenHandle Tween;
        Engine::GameObject* Coin = nullptr;
        std::weak_ptr<const void> CoinLife;
    };

    Save::SaveGame* _store = nullptr;
    UI::Button* _button = nullptr;
    UI::Image* _face = nullptr;
    UI::Text* _text = nullptr;
    UI::Image* _cdImage = nullptr;
    Engine::GameObject* _goldTarget = nullptr;
    Engine::GameObject* _coinLayer = nullptr;
    std::string _cdSprite;
    std::string _readySprite;
    Events::EventBus* _events = nullptr;
    double _remainingTime = 0.0;
    bool _ready = false;
    /// A claim whose gold has not been paid yet (its first coin is still on the way).
    bool _unpaid = false;
    /// While the label says what the last claim paid, the countdown steps without showing.
    bool _showingPaid = false;
    int _breathStep = 0;
    Engine::CoroutineHandle _countdown{};
    Engine::CoroutineHandle _paidShown{};
    Engine::TweenHandle _breathing;
    std::vector<Flight> _flights;
};

}  // namespace Tesk::App
