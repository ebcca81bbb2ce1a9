#include <gtest/gtest.h>

#include <limits>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

class Sleeper : public Component {
public:
    void Wake() {}
    Task Game(float seconds) { co_await WaitForSeconds(seconds); }
    Task Real(float seconds) { co_await WaitForSecondsRealtime(seconds); }
    Task Frame() { co_await NextFrame{}; }
};

constexpr double kNever = std::numeric_limits<double>::infinity();

class EngineNextDue : public ::testing::Test {
protected:
    Engine engine;
    Sleeper& sleeper = engine.GetWorld().CreateObject("S").AddComponent<Sleeper>();
    double Due() const { return engine.SecondsUntilNextDue(); }
};

TEST_F(EngineNextDue, DelayedCallsCountInRealSeconds) {
    EXPECT_EQ(Due(), kNever);
    sleeper.Invoke(&Sleeper::Wake, 2.0f);
    EXPECT_DOUBLE_EQ(Due(), 2.0);
    engine.Advance(0.5f, 0.25f);
    EXPECT_DOUBLE_EQ(Due(), 1.5);
    engine.GetTime().SetTimeScale(0.5f);
    EXPECT_DOUBLE_EQ(Due(), 3.0);
    engine.GetTime().SetTimeScale(0.0f);
    EXPECT_EQ(Due(), kNever);  // game time stands still: nothing falls due
    engine.GetTime().SetTimeScale(1.0f);
    engine.Advance(2.0f, 0.25f);
    EXPECT_EQ(Due(), kNever);
}

TEST_F(EngineNextDue, CoroutinesWakeAtTheirWaitsEnd) {
    sleeper.StartCoroutine(sleeper.Game(1.0f));
    EXPECT_DOUBLE_EQ(Due(), 1.0);
    sleeper.StartCoroutine(sleeper.Real(0.25f));
    EXPECT_DOUBLE_EQ(Due(), 0.25);
    engine.GetTime().SetTimeScale(0.0f);
    EXPECT_DOUBLE_EQ(Due(), 0.25);  // real time runs on
    sleeper.StartCoroutine(sleeper.Frame());
    EXPECT_EQ(Due(), 0.0);
}

TEST_F(EngineNextDue, PlayingTweensAndSceneLoadsAreDueAtOnce) {
    float value = 0.0f;
    TweenHandle tween = engine.GetTweens().To<float>(
        sleeper, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    EXPECT_EQ(Due(), 0.0);
    tween.Pause();
    EXPECT_EQ(Due(), kNever);
    tween.Kill();
    engine.GetWorld().RegisterScene("Next", [](World&) {});
    engine.GetWorld().LoadScene("Next");
    EXPECT_EQ(Due(), 0.0);
    engine.Step(0.25f);
    EXPECT_EQ(Due(), kNever);
}

// Ambient motion is never due at once: only an ambient tween's end is, so what follows it
// starts on time; the game's own motion (a plain tween, a player, a frame asked for) still is.
TEST_F(EngineNextDue, AmbientMotionIsDueOnlyAtItsEnd) {
    float value = 0.0f;
    auto make = [&](float seconds) {
        return engine.GetTweens().To<float>(
            sleeper, [&] { return value; }, [&](const float& v) { value = v; }, 1.0f, seconds);
    };
    TweenHandle endless = make(1.0f).SetLoops(-1, LoopType::Yoyo).SetAmbient();
    EXPECT_TRUE(engine.AmbientMotion());
    EXPECT_EQ(Due(), kNever);
    TweenHandle breath = make(1.0f).SetAmbient();
    engine.Advance(0.25f, 0.25f);
    EXPECT_DOUBLE_EQ(Due(), 0.75);
    engine.GetTime().SetTimeScale(0.5f);
    EXPECT_DOUBLE_EQ(Due(), 1.5);
    engine.GetTime().SetTimeScale(1.0f);
    TweenHandle own = make(0.5f);
    EXPECT_EQ(Due(), 0.0);
    own.Kill();
    breath.Kill();
    endless.Kill();
    EXPECT_FALSE(engine.AmbientMotion());
    // Said from an Update, for that frame only.
    engine.NoteAmbientMotion();
    engine.RequestFrame();
    EXPECT_TRUE(engine.AmbientMotion());
    EXPECT_EQ(Due(), 0.0);
    engine.Step(0.1f);
    EXPECT_FALSE(engine.AmbientMotion());
    EXPECT_EQ(Due(), kNever);
}

}  // namespace
}  // namespace Tesk::Engine
