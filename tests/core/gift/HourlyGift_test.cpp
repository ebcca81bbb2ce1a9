#include "core/gift/HourlyGift.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tesk::Gift {
namespace {

constexpr double kNow = 1767225600.0;

TEST(HourlyGiftRules, RemainingStaysWithinOneHourWhateverTheClockDid) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* What;
        double LastClaim;
        double Remaining;
    };
    const Case cases[] = {
        {"never claimed", 0.0, 0.0},
        {"just claimed", kNow, 3600.0},
        {"twenty minutes ago", kNow - 1200.0, 2400.0},
        {"exactly an hour ago", kNow - 3600.0, 0.0},
        {"a day ago", kNow - 86400.0, 0.0},
        {"clock turned back ten minutes", kNow + 600.0, 3600.0},
        {"clock turned back a year", kNow + 3.15e7, 3600.0},
        {"damaged: not a number", std::numeric_limits<double>::quiet_NaN(), 0.0},
        {"damaged: far future", inf, 3600.0},
        {"damaged: far past", -inf, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RemainingSeconds(c.LastClaim, kNow), c.Remaining) << c.What;
    }
    EXPECT_DOUBLE_EQ(EffectiveClaimTime(kNow + 600.0, kNow), kNow) << "a future claim is now";
    EXPECT_DOUBLE_EQ(EffectiveClaimTime(kNow - 5.0, kNow), kNow - 5.0);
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
