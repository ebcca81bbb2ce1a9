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

}  // namespace
}  // namespace Tesk::Engine
