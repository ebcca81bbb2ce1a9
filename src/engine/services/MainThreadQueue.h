#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Tesk::Engine {

/// Work that other threads hand to the main thread: a worker posts a closure (an HTTP answer,
/// an ads callback) and the engine runs it on the main thread at the start of the next frame,
/// before any scene change or update of that frame. Closures run in the order they were
/// posted; one posted while the queue drains runs in the next frame.
///
/// `Post` may be called from any thread; `Drain` and `Close` only from the main thread. The
/// engine shares the queue (`Engine::GetMainThreadQueue`), so a worker that keeps its pointer can
/// still post after the engine is gone: the queue is closed then and drops the work.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Queues `work` for the main thread; false (and the work dropped) once closed.
    bool Post(std::function<void()> work);
    /// Runs what was posted before the call; returns how many ran. A closure that throws is
    /// logged as an error and the rest still run.
    size_t Drain();
    /// Drops what is pending and refuses later posts.
    void Close();
    /// Closures waiting to run.
    size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    bool _closed = false;
};

}  // namespace Tesk::Engine
