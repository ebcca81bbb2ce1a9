/*
 * Checks the queue that carries work from other threads to the thread that steps the engine.
 * Closures posted from anywhere are kept until a frame begins, then run there in posted order. The
 * tests cover posting during frames, work that throws or posts more work, and a queue that is held
 * longer than its engine.
 */
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

TEST(EngineMainThreadQueue, WorkFromManyThreadsRunsOnTheMainThreadInPostedOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 500;
    Engine engine;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Touched only by the closures, so only by the main thread: no lock needed.
    std::vector<std::vector<int>> seen(kThreads);
    int offMainThread = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // Each worker takes its own copy of t, since the loop goes on changing the variable, and
        // its own shared hold on the queue. The rest is captured by reference and stays alive
        // because the workers are joined below.
        workers.emplace_back([&, t, queue = engine.GetMainThreadQueue()] {
            for (int i = 0; i < kPerThread; ++i) {
                queue->Post([&, t, i] {
                    offMainThread += std::this_thread::get_id() != mainThread ? 1 : 0;
                    seen[static_cast<size_t>(t)].push_back(i);
                });
            }
        });
    }
    // Frames run while the workers post, so drains interleave with posts.
    size_t total = 0;
    // The frame limit lets a lost closure fail the checks below instead of looping forever. The
    // full count is 8 * 500 = 4000.
    for (int frame = 0; frame < 100000 && total < kThreads * kPerThread; ++frame) {
        engine.Step(1.0f / 60.0f);
        total = 0;
        for (const auto& s : seen) {
            total += s.size();
        }
    }
    for (auto& w : workers) {
        w.join();
    }
    // With the workers joined nobody posts any more, so one last frame runs whatever is left.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(offMainThread, 0);
    for (const auto& s : seen) {
        // Stops the test on a wrong size, because the loop below indexes up to kPerThread.
        ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(s[static_cast<size_t>(i)], i);
        }
    }
}

TEST(EngineMainThreadQueue, RunsAtTheStartOfAFrameAndWorkPostedByWorkWaitsAFrame) {
    Engine engine;
    auto& queue = *engine.GetMainThreadQueue();
    std::vector<std::string> journal;
    engine.GetWorld().RegisterScene("Next", [&](World&) { journal.push_back("built"); });
    queue.Post([&] {
        journal.push_back("first");
        engine.GetWorld().LoadScene("Next");  // applies later in this same frame
        queue.Post([&] { journal.push_back("posted by work"); });
    });
    // The exception is caught and logged as an error, and the closure queued after it still runs
    // in the same frame.
    queue.Post([] { throw std::runtime_error("no answer"); });
    queue.Post([&] { journal.push_back("after the failure"); });
    engine.Step(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "after the failure", "built"}));
    EXPECT_TRUE(engine.GetLog().Contains("no answer", LogLevel::Error));
    // The closure posted from inside the first one is left over, so work that keeps reposting
    // itself can't hold up a frame.
    EXPECT_EQ(queue.Pending(), 1u);
    engine.Step(0.25f);
    EXPECT_EQ(journal.back(), "posted by work");
}

TEST(EngineMainThreadQueue, AWorkerThatOutlivesTheEngineCanStillPost) {
    std::shared_ptr<MainThreadQueue> kept;
    int ran = 0;
    {
        Engine engine;
        kept = engine.GetMainThreadQueue();
        EXPECT_TRUE(kept->Post([&] { ++ran; }));
    }
    // The shared pointer keeps the queue object alive, but with the engine gone it takes no more
    // work and says so by returning false. The closure accepted earlier is dropped without being
    // run.
    EXPECT_FALSE(kept->Post([&] { ++ran; }));
    EXPECT_EQ(kept->Pending(), 0u);
    EXPECT_EQ(kept->Drain(), 0u);
    EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace Tesk::Engine
