/*
 * Checks delayed and repeating calls of component methods: when they fire, in what order, and what
 * cancels them. Timers records its own method calls by name, and the tests queue those methods,
 * run the engine in small frames and compare the record.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

class Timers : public Component {
public:
    std::vector<std::string> Calls;
    void Roll() { Calls.push_back("Roll"); }
    void Settle() { Calls.push_back("Settle"); }
    void Tick() { Calls.push_back("Tick"); }
    void CancelRoll() {
        Calls.push_back("CancelRoll");
        CancelInvoke(&Timers::Roll);
    }
};

class EngineInvoke : public ::testing::Test {
protected:
    Engine engine;
    Timers& timers = engine.GetWorld().CreateObject("T").AddComponent<Timers>();
    // An eighth of a second has an exact binary form, so the frames add up to 0.5 or 1.0 without
    // rounding and a call falls due in the expected frame.
    void Run(float seconds) { engine.Advance(seconds, 0.125f); }
};

TEST_F(EngineInvoke, CallsFireAfterTheirDelayInTimeOrder) {
    // Settle is queued first but is due last. Roll and Tick share a due time and fire in the order
    // they were queued.
    timers.Invoke(&Timers::Settle, 1.0f);
    timers.Invoke(&Timers::Roll, 0.5f);
    timers.Invoke(&Timers::Tick, 0.5f);
    Run(0.375f);
    EXPECT_TRUE(timers.Calls.empty());
    EXPECT_TRUE(timers.IsInvoking(&Timers::Roll));
    Run(0.125f);
    EXPECT_EQ(timers.Calls, (std::vector<std::string>{"Roll", "Tick"}));
    Run(0.5f);
    EXPECT_EQ(timers.Calls.back(), "Settle");
    EXPECT_FALSE(timers.IsInvoking());
}

TEST_F(EngineInvoke, CancelByMethodLeavesOtherKinds) {
    timers.Invoke(&Timers::Roll, 0.5f);
    timers.Invoke(&Timers::Roll, 0.75f);
    timers.Invoke(&Timers::Settle, 0.5f);
    timers.CancelInvoke(&Timers::Roll);
    EXPECT_FALSE(timers.IsInvoking(&Timers::Roll));
    EXPECT_TRUE(timers.IsInvoking(&Timers::Settle));
    Run(1.0f);
    EXPECT_EQ(timers.Calls, (std::vector<std::string>{"Settle"}));

    timers.Invoke(&Timers::Roll, 0.5f);
    timers.Invoke(&Timers::Settle, 0.5f);
    timers.CancelInvoke();
    Run(1.0f);
    // The one entry is the Settle from the first half; after the cancel nothing new was added.
    EXPECT_EQ(timers.Calls.size(), 1u);
}

TEST_F(EngineInvoke, ACallMayCancelAnotherDueInTheSameFrame) {
    timers.Invoke(&Timers::CancelRoll, 0.5f);
    // Roll is due at the same moment but was queued second, so CancelRoll runs first and removes
    // it before its turn.
    timers.Invoke(&Timers::Roll, 0.5f);
    Run(1.0f);
    EXPECT_EQ(timers.Calls, (std::vector<std::string>{"CancelRoll"}));
}

TEST_F(EngineInvoke, RepeatsRunOnGameTimeOnly) {
    timers.InvokeRepeating(&Timers::Tick, 0.25f, 0.25f);
    engine.GetTime().SetTimeScale(0.0f);
    Run(2.0f);
    EXPECT_TRUE(timers.Calls.empty());
    engine.GetTime().SetTimeScale(1.0f);
    Run(1.0f);
    // The second without game time counted for nothing. After it, calls fall at 0.25, 0.5, 0.75
    // and 1.0 s, which makes four.
    EXPECT_EQ(timers.Calls.size(), 4u);
}

TEST_F(EngineInvoke, HiddenComponentKeepsItsCallsButDestroyedOneIsNeverCalled) {
    timers.Invoke(&Timers::Roll, 0.5f);
    timers.GetGameObject().SetActive(false);
    Run(1.0f);
    EXPECT_EQ(timers.Calls.size(), 1u);

    timers.Invoke(&Timers::Roll, 0.5f);
    timers.GetGameObject().Destroy();
    timers.Invoke(&Timers::Roll, 0.1f);  // refused: already destroyed
    // Destroying the object drops its pending call at once, without waiting for a frame.
    EXPECT_EQ(engine.GetInvoker().PendingCount(), 0u);
    Run(1.0f);
}

}  // namespace
}  // namespace Tesk::Engine
