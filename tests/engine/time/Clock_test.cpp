#include "engine/time/Clock.h"

#include <gtest/gtest.h>

namespace Tesk::Engine {
namespace {

TEST(EngineClock, FramesAdvanceGameUnscaledAndRealTime) {
    struct Case {
        float scale;
        float frame;
        float delta;      // expected game delta
        double time;      // expected game time after two frames
        double unscaled;  // expected unscaled time after two frames
    };
    const Case cases[] = {
        {1.0f, 0.25f, 0.25f, 0.5, 0.5},
        {0.5f, 0.25f, 0.125f, 0.25, 0.5},
        {0.0f, 0.25f, 0.0f, 0.0, 0.5},
        // A stalled frame carries at most the cap of game time, but all of its real time.
        {1.0f, 2.0f, 1.0f / 3.0f, 2.0 / 3.0, 4.0},
        {1.0f, -1.0f, 0.0f, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frame);
        Clock clock;
        clock.SetTimeScale(c.scale);
        clock.Advance(c.frame);
        clock.Advance(c.frame);
        EXPECT_FLOAT_EQ(clock.DeltaTime(), c.delta);
        EXPECT_NEAR(clock.Time(), c.time, 1e-6);
        EXPECT_NEAR(clock.UnscaledTime(), c.unscaled, 1e-6);
        EXPECT_NEAR(clock.RealtimeSinceStartup(), c.unscaled, 1e-6);
        EXPECT_EQ(clock.FrameCount(), 2);
    }
}

TEST(EngineClock, NegativeTimeScaleIsTakenAsZero) {
    Clock clock;
    clock.SetTimeScale(-2.0f);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
}

}  // namespace
}  // namespace Tesk::Engine
