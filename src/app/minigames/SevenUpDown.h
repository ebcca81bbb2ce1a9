#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/minigames/SevenUp.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"

namespace Tesk {
class Random;
}

namespace Tesk::Engine {
class GameObject;
}

namespace Tesk::UI {
class Button;
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class Dice3d;
class IMiniGameHub;

/// One of seven up seven down's three bets: its look and the win it would pay.
class SevenUpBetButton : public Engine::Component {
public:
    SevenUpBetButton(MiniGames::SevenUp::Bet bet, UI::Image* face, UI::Text* prizeText)
        : Bet(bet), _face(face), _prizeText(prizeText) {}

    void SetSelected(bool selected);
    /// Shows what `stake` on this bet wins.
    void SetPrizeText(int64_t stake);
    bool IsSelected() const { return _selected; }

    const MiniGames::SevenUp::Bet Bet;

private:
    UI::Image* _face;
    UI::Text* _prizeText;
    bool _selected = false;
};

/// Seven up seven down: a stake in steps of 500 on the sum of two dice. A roll pays the stake
/// and spends a ticket at once, decides the dice and keeps their payout with the hub before
/// the dice show it; the result is settled when the first die lands.
class SevenUpController : public Engine::Component {
public:
    struct View {
        std::array<SevenUpBetButton*, 3> BetButtons{};
        std::array<Dice3d*, MiniGames::SevenUp::kDice> Dice{};
        Engine::GameObject* DieParent = nullptr;
        UI::Button* RollButton = nullptr;
        UI::Text* RollText = nullptr;
        UI::Button* BetIncButton = nullptr;
        UI::Button* BetDecButton = nullptr;
        UI::Text* BetText = nullptr;
        Engine::GameObject* Timer = nullptr;
        UI::Text* TimerText = nullptr;
        UI::Button* AdButton = nullptr;
    };

    SevenUpController(IMiniGameHub& hub, View view) : _hub(hub), _view(view) {}

    void IncreaseBet();
    void DecreaseBet();
    void OnBetButtonClicked(int index);
    void OnRollButton();
    /// Settles the roll once the first die has landed.
    void GiveRewards();
    void SetRollButton();
    void SetBetButtons();
    void SetBetToMax();
    void OnAdClicked();
    void SetTimerText(const std::string& text);
    void EnableAdButton();

    int64_t Bet() const { return _bet; }
    int32_t Sum() const { return _sum; }
    bool IsRolling() const { return _rolling; }
    /// Where the dice come from; the engine's when unset.
    void SetRandom(Random* random) { _random = random; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteBet();
    void SetAdButton();
    int64_t Gold() const;
    int32_t Tickets() const;

    IMiniGameHub& _hub;
    View _view;
    Random* _random = nullptr;
    int64_t _bet = MiniGames::SevenUp::kStep;
    int _selected = 0;
    int32_t _sum = 0;
    MiniGames::SevenUp::Roll _roll;
    bool _rolling = false;
    Connection _countdown;
    Connection _rollEnded;
    Connection _adsLoaded;
};

}  // namespace Tesk::App
