#pragma once

#include <array>
#include <cstdint>

#include "core/save/SaveEnums.h"

namespace Tesk::Save {
class MinigameData;
}

namespace Tesk::MiniGames {

/// The three games, in the order the menu shows them.
inline constexpr std::array<MiniGameType, 3> kGames = {MiniGameType::Spin, MiniGameType::Scratch,
                                                       MiniGameType::SevenUp};

/// One game as the hub and its button read it from the ticket record: which game, the free
/// tickets left, and the cooldown that refills them.
struct Status {
    MiniGameType Type = MiniGameType::None;
    int32_t Tickets = 0;
    /// Seconds since 1970-01-01 UTC of the game's last play.
    double LastPlay = 0.0;
    /// How long after the last play the tickets refill.
    double CooldownSeconds = 0.0;

    bool HasTickets() const { return Tickets > 0; }
    /// Seconds from `now` (calendar seconds, as `LastPlay`) until the refill; negative once due.
    double SecondsUntilRefill(double now) const { return LastPlay + CooldownSeconds - now; }
};

/// How long a game's tickets take to refill after its last play: six hours for the wheel and
/// the scratch cards, two and a half for seven up seven down; 0 for `None`.
double CooldownSeconds(MiniGameType type);

/// The record's status of `type`; all zero for `None`.
Status StatusOf(const Save::MinigameData& data, MiniGameType type);

}  // namespace Tesk::MiniGames
