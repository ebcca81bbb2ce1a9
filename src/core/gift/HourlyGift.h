#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tesk::Gift {

/// The hourly gift's rules: one claim an hour of real time, measured from the last claim.
inline constexpr double kPeriodSeconds = 3600.0;
/// The gold one claim pays.
inline constexpr double kGold = 500.0;

/// Seconds until the gift can be claimed again, from 0 (ready) to `kPeriodSeconds`, after
/// `elapsed` real seconds since the last claim (see `Cooldown::Track`: the clock the player
/// sets moves neither way).
double RemainingSeconds(double elapsed);

/// The minutes and seconds components of a time span of `seconds` (the fraction dropped;
/// nothing below 0).
struct MinutesSeconds {
    int64_t Minutes = 0;
    int64_t Seconds = 0;
};
MinutesSeconds SplitMinutesSeconds(double seconds);

/// The countdown text: " {minutes}{minutesUnit} {seconds}{secondsUnit}", each part led by a
/// space (3599.6 s with "m" and "s" reads " 59m 59s").
std::string TimerText(double seconds, std::string_view minutesUnit, std::string_view secondsUnit);

}  // namespace Tesk::Gift
