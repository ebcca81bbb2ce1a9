#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tesk::Ads {

/// Where an ads service's own work runs, as a platform's service runs it: on threads that are
/// not the game's.
class IAdWorker {
public:
    virtual ~IAdWorker() = default;
    /// Runs `job` after `delaySeconds` (0: as soon as it can).
    virtual void Post(double delaySeconds, std::function<void()> job) = 0;
};

/// A thread of its own that runs jobs when they fall due, earliest first. Jobs still waiting
/// when it is destroyed are dropped.
class ThreadAdWorker final : public IAdWorker {
public:
    ThreadAdWorker();
    ~ThreadAdWorker() override;
    ThreadAdWorker(const ThreadAdWorker&) = delete;
    ThreadAdWorker& operator=(const ThreadAdWorker&) = delete;

    void Post(double delaySeconds, std::function<void()> job) override;

private:
    using TimePoint = std::chrono::steady_clock::time_point;
    struct Job {
        TimePoint Due;
        uint64_t Order = 0;
        std::function<void()> Run;
    };
    void Loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Job> _jobs;
    uint64_t _posted = 0;
    bool _stopping = false;
    std::thread _thread;
};

/// Runs each job at once on the caller's thread, ignoring its delay: for tests and scripted
/// runs that need an advertisement's signals in a known frame.
class InlineAdWorker final : public IAdWorker {
public:
    void Post(double /*delaySeconds*/, std::function<void()> job) override { job(); }
};

}  // namespace Tesk::Ads
