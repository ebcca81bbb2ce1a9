#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/schedule/Task.h"

namespace Tesk::Engine {

class Clock;
class Component;

/// Names one started coroutine, for `StopCoroutine`. Empty when the start was refused.
struct CoroutineHandle {
    uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
};

/// Runs the coroutines of every component from the frame loop. Each frame it resumes the
/// coroutines whose wait is over, in the order they were started. A coroutine stopped while
/// it runs (it stops itself, or destroys its owner) is destroyed as soon as it suspends.
class CoroutineRunner {
public:
    explicit CoroutineRunner(const Clock& clock) : _clock(clock) {}
    CoroutineRunner(const CoroutineRunner&) = delete;
    CoroutineRunner& operator=(const CoroutineRunner&) = delete;
    ~CoroutineRunner();

    /// Takes `task`, runs it up to its first wait and keeps it if it has not ended.
    CoroutineHandle Start(const Component& owner, Task task);
    void Stop(CoroutineHandle handle);
    void StopAll(const Component& owner);
    /// Whether the coroutine is still running.
    bool IsRunning(CoroutineHandle handle) const;
    /// Number of running coroutines of `owner`.
    size_t RunningCount(const Component& owner) const;
    /// Number of running coroutines of every owner.
    size_t RunningCount() const;
    /// Real seconds until the earliest running coroutine may resume: 0 when one waits for the
    /// next frame or a condition, +infinity when none runs or game time stands still.
    double SecondsUntilNextResume() const;

    /// Resumes every coroutine whose wait is over. Called by the engine once per frame.
    void Tick();

private:
    struct Entry {
        uint64_t id;
        const Component* owner;
        Task::Handle root;
        bool running = false;
        bool dead = false;
    };
    void Resume(Entry& entry);
    void Kill(Entry& entry);
    bool Ready(Task::promise_type& p) const;
    static Task::Handle Leaf(Task::Handle root);

    const Clock& _clock;
    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _nextId = 0;
    int _ticking = 0;
};

}  // namespace Tesk::Engine
