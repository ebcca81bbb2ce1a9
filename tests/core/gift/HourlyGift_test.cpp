#include "core/gift/HourlyGift.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tesk::Gift {
namespace {

TEST(HourlyGiftRules, RemainingStaysWithinOneHourWhateverHasElapsed) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* What;
        double Elapsed;
        double Remaining;
    };
    const Case cases[] = {
        {"just claimed", 0.0, 3600.0},
        {"twenty minutes ago", 1200.0, 2400.0},
        {"exactly an hour ago", 3600.0, 0.0},
        {"never claimed", inf, 0.0},
        {"damaged: not a number", std::numeric_limits<double>::quiet_NaN(), 0.0},
        {"damaged: negative", -600.0, 3600.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RemainingSeconds(c.Elapsed), c.Remaining) << c.What;
    }
}

TEST(HourlyGiftRules, TimerTextShowsMinutesAndSecondsComponents) {
    struct Case {
        double Seconds;
        const char* Text;
    };
    const Case cases[] = {
        {3599.6, " 59m 59s"}, {3599.0, " 59m 59s"}, {61.0, " 1m 1s"},   {59.999, " 0m 59s"},
        {0.0, " 0m 0s"},      {-0.4, " 0m 0s"},     {3600.0, " 0m 0s"}, {7325.0, " 2m 5s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimerText(c.Seconds, "m", "s"), c.Text) << c.Seconds;
    }
    EXPECT_EQ(TimerText(std::numeric_limits<double>::quiet_NaN(), "m", "s"), " 0m 0s");
}

}  // namespace
}  // namespace Tesk::Gift
