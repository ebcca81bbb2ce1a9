#include "engine/services/MainThreadQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "core/log/Log.h"

namespace Tesk::Engine {

bool MainThreadQueue::Post(std::function<void()> work) {
    if (!work) {
        return false;
    }
    std::lock_guard lock(_mutex);
    if (_closed) {
        return false;
    }
    _pending.push_back(std::move(work));
    return true;
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_pending);
    }
    // Run without the lock, so workers never wait on main-thread work and a closure may post.
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread work failed");
        }
    }
    return batch.size();
}

void MainThreadQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_pending);
    }
    // The dropped closures are destroyed here, outside the lock: their captures may post.
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace Tesk::Engine
