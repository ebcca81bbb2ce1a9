#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tesk::Gift {

/// The hourly gift's rules on the calendar clock (seconds since 1970-01-01 UTC): one claim an
/// hour, measured from the last claim. The phone's clock belongs to the player, so it may jump
/// either way; the rules keep the wait between 0 and one hour whatever it does.
inline constexpr double kPeriodSeconds = 3600.0;
/// The gold one claim pays.
inline constexpr double kGold = 500.0;

/// The claim time the wait is measured from. A claim later than `now` means the clock was
/// turned back since: it counts as a claim made now, so the wait can never grow past an hour.
/// A claim time that is not a number (damaged data) counts as no claim at all.
double EffectiveClaimTime(double lastClaim, double now);

/// Seconds until the gift can be claimed again, from 0 (ready) to `kPeriodSeconds`.
double RemainingSeconds(double lastClaim, double now);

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
