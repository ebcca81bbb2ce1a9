#include "core/gift/HourlyGift.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Gift {

double RemainingSeconds(double elapsed) {
    if (std::isnan(elapsed)) {
        return 0.0;
    }
    const double remaining = kPeriodSeconds - elapsed;
    if (!(remaining > 0.0)) {
        return 0.0;
    }
    return std::min(remaining, kPeriodSeconds);
}

MinutesSeconds SplitMinutesSeconds(double seconds) {
    if (!(seconds > 0.0)) {
        return {};
    }
    // A time span's components: whole seconds, the minutes within the hour.
    const double whole = std::floor(std::min(seconds, 1e15));
    const auto total = static_cast<int64_t>(whole);
    return {(total / 60) % 60, total % 60};
}

std::string TimerText(double seconds, std::string_view minutesUnit, std::string_view secondsUnit) {
    const MinutesSeconds parts = SplitMinutesSeconds(seconds);
    std::string text = " " + std::to_string(parts.Minutes);
    text += minutesUnit;
    text += " " + std::to_string(parts.Seconds);
    text += secondsUnit;
    return text;
}

}  // namespace Tesk::Gift
