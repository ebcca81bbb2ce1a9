#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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

/// The tickets a refill brings a game up to: one spin, two scratch cards, five seven-up rolls.
int32_t FullSet(MiniGameType type);

/// A game's refill once its cooldown is over: a count other than the full set is raised to it
/// (never lowered: tickets from an ad stay) and the game's ad bonus can be taken again; a full
/// set is left as it is, flag and all. Returns whether the record changed.
bool Refill(Save::MinigameData& data, MiniGameType type);

/// Stores `now` (calendar seconds) as the game's last play, the start of its cooldown.
void SetLastPlay(Save::MinigameData& data, MiniGameType type, double now);

/// Seconds of a game's cooldown left after `elapsed` real seconds since its last play: never
/// below 0 and never above the cooldown, whatever the clock did.
double RemainingSeconds(MiniGameType type, double elapsed);

/// The countdown text of `seconds` with the units' texts: hours and minutes from an hour up
/// ("5h 59m"; whole days dropped), else minutes and seconds each led by a space (" 4m 59s").
std::string TimerText(double seconds, std::string_view hours, std::string_view minutes,
                      std::string_view secondsUnit);

/// A prize decided and not yet credited, as it is kept beside the records until its coins land.
struct KeptPrize {
    MiniGameType Game = MiniGameType::None;
    int64_t Prize = 0;
};

/// One line for the preference store, and back; anything else (damage, another version, a
/// prize that is no win) reads as none.
std::string EncodePrize(const KeptPrize& prize);
KeptPrize DecodePrize(std::string_view text);

}  // namespace Tesk::MiniGames
