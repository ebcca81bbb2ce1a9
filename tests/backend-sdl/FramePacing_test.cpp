// How soon the window's loop draws the next frame, and what that does to timed motion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backend-sdl/FramePacing.h"
#include "engine/Engine.h"

namespace Tesk::Sdl {
namespace {

constexpr double kLongAgo = 1.0e9;

TEST(SdlFramePacing, SleepsOnlyWhileNothingButAmbientMotionPlays) {
    const struct {
        const char* what;
        FrameFacts frame;
        std::optional<double> wait;
    } cases[] = {
        {"the game's own motion", {true, true, 0.0, true, kLongAgo, 0.0, 0.05}, std::nullopt},
        {"art on its way", {true, false, 5.0, true, kLongAgo, 0.0, 0.05}, std::nullopt},
        {"changed, not ambient", {true, true, 5.0, false, kLongAgo, 0.0, 0.05}, std::nullopt},
        {"ambient just after input", {true, true, 5.0, true, 0.2, 0.0, 0.05}, std::nullopt},
        {"ambient", {true, true, 5.0, true, kLongAgo, 0.01, 0.05}, 0.04},
        {"ambient, slowed", {true, true, 5.0, true, kLongAgo, 0.01, 0.2}, 0.19},
        {"ambient, a call due first", {true, true, 0.02, true, kLongAgo, 0.0, 0.05}, 0.02},
        {"ambient, late already", {true, true, 5.0, true, kLongAgo, 0.08, 0.05}, 0.0},
        {"still", {false, true, 5.0, false, kLongAgo, 0.0, 0.05}, kIdlePollSeconds},
        {"still, a call due", {false, true, 0.03, false, 0.0, 0.0, 0.05}, 0.03},
    };
    for (const auto& c : cases) {
        const std::optional<double> wait = IdleWait(c.frame);
        ASSERT_EQ(wait.has_value(), c.wait.has_value()) << c.what;
        if (wait) {
            EXPECT_NEAR(*wait, *c.wait, 1e-9) << c.what;
        }
    }
}

TEST(SdlFramePacing, AmbientFramesTakeAFewPercentOfACoreAtMost) {
    AmbientPace cheap;
    cheap.Note(0.0008);
    EXPECT_DOUBLE_EQ(cheap.Interval(), 1.0 / AmbientPace::kMostFramesPerSecond);
    AmbientPace costly;
    for (int i = 0; i < 40; ++i) {
        costly.Note(0.006);
    }
    EXPECT_NEAR(costly.Interval(), 0.2, 1e-6);  // 6 ms every 0.2 s: 3 %
    const double before = costly.Interval();
    costly.Note(0.1);  // one slow frame
    EXPECT_LT(costly.Interval(), 2.0 * before);
    AmbientPace hopeless;
    hopeless.Note(1.0);
    EXPECT_DOUBLE_EQ(hopeless.Interval(), 1.0 / AmbientPace::kFewestFramesPerSecond);
}

class Owner : public Engine::Component {};

// The window's loop without the window: frames come as `IdleWait` says, else at 60 a second.
// A breathing chain (each breath starts the next when it ends, as the menu's gift does) keeps
// its one-second breaths to the millisecond at the ambient rate, and a timed tween that starts
// meanwhile runs at the full rate to its exact end value.
TEST(SdlFramePacing, TimedMotionKeepsItsTimingAtTheAmbientRate) {
    Engine::Engine engine;
    Owner& owner = engine.GetWorld().CreateObject("O").AddComponent<Owner>();
    Engine::TweenManager& tweens = engine.GetTweens();
    float breathValue = 0.0f;
    std::vector<double> breathEnds;
    std::function<void(float)> breathe = [&](float to) {
        tweens
            .To<float>(
                owner, [&] { return breathValue; }, [&](const float& v) { breathValue = v; }, to,
                1.0f)
            .SetAmbient()
            .OnComplete([&, to] {
                breathEnds.push_back(engine.GetTime().Time());
                breathe(1.0f - to);
            });
    };
    breathe(1.0f);
    float moved = 0.0f;
    bool moving = false;
    int movingFrames = 0;
    int ambientFrames = 0;
    double now = 0.0;
    bool started = false;
    while (now < 4.05) {
        if (!started && now >= 1.3) {
            started = true;
            moving = true;
            tweens
                .To<float>(
                    owner, [&] { return moved; }, [&](const float& v) { moved = v; }, 7.0f, 0.35f)
                .OnComplete([&] { moving = false; });
        }
        FrameFacts facts;
        facts.Due = engine.SecondsUntilNextDue();
        facts.Ambient = engine.AmbientMotion();
        const std::optional<double> wait = IdleWait(facts);
        const double step = wait ? std::max(*wait, 0.001) : 1.0 / 60.0;
        (moving ? movingFrames : ambientFrames) += 1;
        engine.Step(static_cast<float>(step));
        now += step;
    }
    ASSERT_EQ(breathEnds.size(), 4u);
    for (size_t i = 0; i < breathEnds.size(); ++i) {
        EXPECT_NEAR(breathEnds[i], static_cast<double>(i + 1), 1e-3) << "breath " << i;
    }
    EXPECT_FLOAT_EQ(moved, 7.0f);
    EXPECT_GE(movingFrames, 20) << "the timed tween ran at the full rate";
    // Four seconds of breathing alone at 20 frames a second, not 60.
    EXPECT_LT(ambientFrames, 4 * 20 + 10);
}

}  // namespace
}  // namespace Tesk::Sdl
