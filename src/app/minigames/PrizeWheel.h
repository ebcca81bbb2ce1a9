#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/minigames/Wheel.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::UI {
class Button;
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class IMiniGameHub;

/// The prize wheel: one free spin per cooldown turns sixteen slices of gold for four seconds
/// and pays the slice the pointer stops on through the hub's coin flight. Without a spin it
/// shows the time until the next one and, once per cooldown, offers a rewarded ad for an extra
/// spin. The ticket is spent, the cooldown started and the prize kept by the hub before the
/// wheel starts turning, so a game closed mid-turn is paid at the next start.
class PrizeWheel : public Engine::Component {
public:
    enum class SpinState : uint8_t { Idle, Spinning };
    /// A light's full blink (on, then off again); the lights of a ring are spread over one.
    static constexpr float kBlinkSeconds = 1.0f;

    /// What it drives, all in its own view.
    struct View {
        /// The game's name, hidden while the hub shows a result in its place.
        Engine::GameObject* Title = nullptr;
        /// The turning face, with the slices' labels below it.
        Engine::GameObject* Wheel = nullptr;
        std::array<UI::Text*, MiniGames::Wheel::kSlices> PrizeTexts{};
        Engine::GameObject* Arrow = nullptr;
        /// Under the pointer: where a win's coins start.
        Engine::GameObject* WinningSlice = nullptr;
        UI::Button* SpinButton = nullptr;
        UI::Image* SpinFace = nullptr;
        UI::Text* SpinText = nullptr;
        /// The countdown banner and its text.
        Engine::GameObject* TimerHeader = nullptr;
        UI::Text* TimerText = nullptr;
        Engine::GameObject* AdButton = nullptr;
        std::vector<UI::Image*> OuterLights;
        std::vector<UI::Image*> InnerLights;
    };

    PrizeWheel(IMiniGameHub& hub, View view);

    /// The spin button: spends the spin and turns the wheel to a drawn slice.
    void Spin();
    /// The ad button: a rewarded ad whose reward is one more spin.
    void OnAdClicked();
    /// After the result has been shown: the result line goes and the buttons follow the spins.
    void ShowReward();
    void CloseTimer();
    void SetTimerText(const std::string& text);
    /// Shows the ad button (and hides the countdown) when an ad spin is on offer.
    void EnableAdButton();

    SpinState State() const { return _state; }
    /// The slice the last spin drew; -1 before the first.
    int32_t DrawnSlice() const { return _spin ? _spin->Slice : -1; }
    const MiniGames::Wheel::Pointer& Pointer() const { return _pointer; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Initialize();
    void SetAdButton();
    /// Whether an ad spin may be offered now: no spin left and none taken this cooldown.
    bool AdSpinAllowed() const;
    int32_t Spins() const;
    void SetSpinButton(bool enabled);
    void ShowTimer(bool shown);
    void ShowTitle(bool shown);
    void TurnEnded();
    void StartChase(const std::vector<UI::Image*>& lights);
    void StopChase(const std::vector<UI::Image*>& lights);

    IMiniGameHub& _hub;
    View _view;
    SpinState _state = SpinState::Idle;
    MiniGames::Wheel::Pointer _pointer;
    std::optional<MiniGames::Wheel::Spin> _spin;
    Engine::TweenHandle _turn;
    bool _innerChasing = false;
    Connection _countdown;
    Connection _adsLoaded;
    Connection _spinsChanged;
};

}  // namespace Tesk::App
