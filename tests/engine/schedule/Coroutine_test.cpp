/*
 * Steps an engine by hand and checks when a component's coroutines resume, end or are refused. The
 * Sequencer coroutines append a line to a log between waits, and the fixture owns that log, so a
 * test compares it with what should have run so far. No game or real time passes for them until a
 * test calls Step or Advance, which keeps the results repeatable.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

using Log = std::vector<std::string>;

class Sequencer : public Component {
public:
    explicit Sequencer(Log& log) : _log(log) {}

    Task Waits() {
        _log.push_back("start");
        co_await WaitForSeconds(1.0f);
        _log.push_back("game 1s");
        co_await WaitForSecondsRealtime(1.0f);
        _log.push_back("real 1s");
        co_await NextFrame{};
        _log.push_back("next frame");
    }
    Task Child(std::string name) {
        _log.push_back(name + " begins");
        co_await WaitForSeconds(0.5f);
        _log.push_back(name + " ends");
    }
    Task Parent() {
        co_await Child("a");
        co_await Child("b");
        _log.push_back("parent done");
    }
    // The predicate holds a reference to the caller's bool, so the caller can change it between
    // frames, and it must outlive the coroutine.
    Task Until(bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        _log.push_back("flag seen");
    }
    Task Forever() {
        for (;;) {
            co_await NextFrame{};
            _log.push_back("tick");
        }
    }
    Task DestroysOwner() {
        co_await NextFrame{};
        GetGameObject().Destroy();
        _log.push_back("after destroy");
        co_await NextFrame{};
        _log.push_back("never");
    }
    Task Throws() {
        co_await NextFrame{};
        throw std::runtime_error("dice fell off the table");
    }

private:
    Log& _log;
};

class EngineCoroutines : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse. The log comes before the
    // engine because the component keeps a reference to it, and object and seq come after because
    // they are made from the engine.
    Log log;
    Engine engine;
    GameObject& object = engine.GetWorld().CreateObject("S");
    Sequencer& seq = object.AddComponent<Sequencer>(log);
    void Step() { engine.Step(0.25f); }
};

TEST_F(EngineCoroutines, RunsAtOnceThenWaitsOnGameRealAndFrameTime) {
    seq.StartCoroutine(seq.Waits());
    EXPECT_EQ(log, (Log{"start"}));
    engine.GetTime().SetTimeScale(0.5f);
    engine.Advance(1.75f, 0.25f);  // 0.875 s of game time
    EXPECT_EQ(log.size(), 1u);
    // A 0.25 s frame at half scale adds 0.125 s of game time, and 0.875 + 0.125 is exactly 1.
    Step();  // game time reaches 1 s
    EXPECT_EQ(log.back(), "game 1s");
    engine.GetTime().SetTimeScale(0.0f);  // real-time waits ignore a stopped clock
    engine.Advance(1.0f, 0.25f);
    EXPECT_EQ(log.back(), "real 1s");
    Step();
    EXPECT_EQ(log.back(), "next frame");
    EXPECT_EQ(engine.GetCoroutines().RunningCount(), 0u);
}

TEST_F(EngineCoroutines, AwaitedTasksRunNestedToTheirEnd) {
    seq.StartCoroutine(seq.Parent());
    // Two frames make up the 0.5 s of child "a". The parent then goes on in the same frame, so "b
    // begins" is already logged without another step.
    engine.Advance(0.5f, 0.25f);
    EXPECT_EQ(log, (Log{"a begins", "a ends", "b begins"}));
    engine.Advance(0.5f, 0.25f);
    EXPECT_EQ(log, (Log{"a begins", "a ends", "b begins", "b ends", "parent done"}));
}

TEST_F(EngineCoroutines, WaitUntilChecksFromTheNextFrame) {
    bool flag = true;
    seq.StartCoroutine(seq.Until(flag));
    EXPECT_TRUE(log.empty());
    // The flag was true when the coroutine started. Clearing it before the first frame shows that
    // the start itself did not test the condition.
    flag = false;
    Step();
    Step();
    EXPECT_TRUE(log.empty());
    flag = true;
    Step();
    EXPECT_EQ(log, (Log{"flag seen"}));
}

TEST_F(EngineCoroutines, HidingOrStoppingEndsThem) {
    CoroutineHandle h = seq.StartCoroutine(seq.Forever());
    Step();
    EXPECT_EQ(log.size(), 1u);
    seq.SetEnabled(false);
    EXPECT_FALSE(engine.GetCoroutines().IsRunning(h));
    // Enabling the component again does not bring the ended coroutine back, so the next step adds
    // no tick.
    seq.SetEnabled(true);
    Step();
    EXPECT_EQ(log.size(), 1u);

    h = seq.StartCoroutine(seq.Forever());
    seq.StartCoroutine(seq.Forever());
    // Of the two loops just started one is stopped, so the next step adds a single tick and the
    // log grows from 1 to 2.
    seq.StopCoroutine(h);
    Step();
    EXPECT_EQ(log.size(), 2u);
    seq.StopAllCoroutines();
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EngineCoroutines, RefusedOnAHiddenComponent) {
    object.SetActive(false);
    EXPECT_FALSE(seq.StartCoroutine(seq.Forever()));
    EXPECT_TRUE(engine.GetLog().Contains("Coroutine couldn't be started", LogLevel::Warning));
}

TEST_F(EngineCoroutines, DestroyingItsOwnObjectEndsItAtTheNextWait) {
    seq.StartCoroutine(seq.DestroysOwner());
    // This frame passes the first wait and destroys the owner. The body still runs on to its next
    // co_await, which logs "after destroy", and it is never resumed from there.
    Step();
    Step();
    Step();
    EXPECT_EQ(log, (Log{"after destroy"}));
    EXPECT_EQ(engine.GetCoroutines().RunningCount(), 0u);
    EXPECT_EQ(engine.GetWorld().ObjectCount(), 0u);
}

TEST_F(EngineCoroutines, AnExceptionIsLoggedAndEndsOnlyThatCoroutine) {
    seq.StartCoroutine(seq.Throws());
    // The endless loop is the witness: one coroutine still running after the throw means that only
    // the failing one ended.
    seq.StartCoroutine(seq.Forever());
    Step();
    Step();
    EXPECT_TRUE(engine.GetLog().Contains("dice fell off the table", LogLevel::Error));
    EXPECT_EQ(engine.GetCoroutines().RunningCount(), 1u);
}

}  // namespace
}  // namespace Tesk::Engine
