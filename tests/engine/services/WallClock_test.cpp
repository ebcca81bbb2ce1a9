/*
 * Checks the clock that tells the calendar time in seconds. It follows its source until a time is
 * set, then moves on with the stepped frames and with explicit jumps.
 */
#include "engine/services/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/harness/Harness.h"

namespace Tesk::Engine {
namespace {

TEST(EngineWallClock, FollowsTheSystemUntilSet) {
    Engine engine;
    const double system =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_FALSE(engine.GetWallClock().IsSet());
    // The two readings are taken at slightly different moments, so they may differ by up to five
    // seconds.
    EXPECT_NEAR(engine.GetWallClock().Now(), system, 5.0);
}

TEST(EngineWallClock, SetTimeRunsOnWithTheSteppedFramesAndIgnoresTimeScale) {
    Harness h;
    h.GetEngine().GetTime().SetTimeScale(0.0f);
    h.SetNow(1767225600.0);
    EXPECT_DOUBLE_EQ(h.GetEngine().GetWallClock().Now(), 1767225600.0);
    h.Advance(1.5f, 0.25f);
    // Six frames of 0.25 s add 1.5 s although the time scale is zero.
    EXPECT_DOUBLE_EQ(h.GetEngine().GetWallClock().Now(), 1767225601.5);
    h.AdvanceNow(3600.0);
    EXPECT_DOUBLE_EQ(h.GetEngine().GetWallClock().Now(), 1767229201.5);
    h.AdvanceNow(-7200.0);  // the player turned the phone's clock back
    EXPECT_DOUBLE_EQ(h.GetEngine().GetWallClock().Now(), 1767222001.5);
    // A time that is not a number is ignored, and the clock keeps its last value.
    h.SetNow(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(h.GetEngine().GetWallClock().Now(), 1767222001.5);
}

TEST(EngineWallClock, OptionsGiveTheSourceAndTheStartTime) {
    struct Fixed : IWallClock {
        double Now() const override { return 42.0; }
    };
    EngineOptions a;
    a.WallClock = std::make_unique<Fixed>();
    Engine sourced(std::move(a));
    EXPECT_DOUBLE_EQ(sourced.GetWallClock().Now(), 42.0);
    // The source stands still at 42, so the 8 seconds are kept on top of it and the reading is 50.
    sourced.GetWallClock().Advance(8.0);
    EXPECT_DOUBLE_EQ(sourced.GetWallClock().Now(), 50.0);

    EngineOptions b;
    b.Now = 1000.0;
    Engine started(std::move(b));
    EXPECT_TRUE(started.GetWallClock().IsSet());
    EXPECT_DOUBLE_EQ(started.GetWallClock().Now(), 1000.0);
}

}  // namespace
}  // namespace Tesk::Engine
