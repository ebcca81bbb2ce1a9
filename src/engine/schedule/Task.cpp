#include "engine/schedule/Task.h"

#include <exception>
#include <string>

#include "core/log/Log.h"

namespace Tesk::Engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle done) noexcept {
    // A nested task hands control straight back to the task that awaited it.
    if (Handle parent = done.promise().Parent) {
        parent.promise().Child = {};
        return parent;
    }
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() const noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Coroutine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Coroutine ended by an unknown exception");
    }
}

}  // namespace Tesk::Engine
