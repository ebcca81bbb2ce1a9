#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "core/analytics/Analytics.h"
#include "core/save/SaveEnums.h"
#include "core/signal/Signal.h"
#include "engine/math/Math.h"

namespace Tesk::App {

/// What a mini-game asks of the hub it plays in: the hub owns the tickets' clock and
/// countdowns, the result line, the coin flight that credits a win, and the back button.
class IMiniGameHub {
public:
    virtual ~IMiniGameHub() = default;

    /// A play starts: the back button goes off and the result line hides.
    virtual void OnStartedMiniGame() = 0;
    /// The play's result. A win (`prize` > 0) shows "youWon" with the amount and flies five
    /// coins from each of `from` (canvas points) to the gold counter, crediting the prize once,
    /// with `type`, when the first lands; a loss shows "youLost" with |prize| and credits
    /// nothing. `active` false hides the line (`SetPrizeText(false, 0, {}, None)` clears it
    /// and gives the back button back).
    virtual void SetPrizeText(bool active, int64_t prize, std::vector<Engine::Vec2> from,
                              Analytics::ItemTypes type) = 0;
    /// Hides the result line.
    virtual void DisableWinText() = 0;
    /// Keeps a decided prize on disk with the ticket it spent, before the play shows it: a
    /// game closed or killed before its coins land is credited at the next start.
    virtual void KeepDecidedPrize(MiniGameType game, int64_t prize) = 0;
    /// Stores now (the hub's clock) as the game's last play.
    virtual void SetLastPlayTime(MiniGameType game) = 0;
    /// Starts the game's countdown again, stopping one still running.
    virtual void StartCountdown(MiniGameType game) = 0;
    /// The game's remaining cooldown, formatted as the countdowns show it.
    virtual std::string TimeText(MiniGameType game) const = 0;
    /// Plans the reminders again from the tickets' new refill times: each game calls it right
    /// after it has stored a new last play and spent the ticket.
    virtual void ResetNotifications() = 0;
    /// Raised once a second by a running countdown with its game and text.
    virtual Signal<MiniGameType, const std::string&>& CountdownChanged() = 0;
    /// The run's services and records.
    virtual AppContext& Context() = 0;
};

}  // namespace Tesk::App
