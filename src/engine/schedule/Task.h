#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace Tesk::Engine {

/// A timed sequence written as a coroutine: a member function returning `Task` that
/// `co_await`s the waits below (or another `Task`, which runs to its end as one step).
/// A component starts it with `StartCoroutine`; it runs at once up to its first wait and
/// then resumes from the frame loop. It belongs to that component and stops when the
/// component is disabled or destroyed.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What a suspended task waits for.
    enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitKind Wait = WaitKind::None;
        double Seconds = 0.0;
        std::function<bool()> Predicate;
        /// Set once the runner has turned `Seconds` into a deadline for this suspension.
        bool Armed = false;
        double Deadline = 0.0;
        int64_t ArmedFrame = 0;
        /// The task this one awaits, and the one awaiting this one.
        Handle Child;
        Handle Parent;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        /// A throwing sequence is logged and ends; the game carries on.
        void unhandled_exception() const noexcept;
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    /// Whether this holds a coroutine.
    bool Valid() const { return static_cast<bool>(_handle); }
    /// Gives up ownership of the coroutine (to the runner).
    Handle Release() { return std::exchange(_handle, {}); }

    /// Awaiting a task from another task runs it, nested, until it ends.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                child.promise().Parent = parent;
                parent.promise().Child = child;
                parent.promise().Wait = WaitKind::None;
                return child;
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{_handle};
    }

private:
    explicit Task(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    Handle _handle;
};

namespace Detail {

/// Base of the waits: records on the awaiting task what it waits for.
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    static void Set(Task::Handle h, Task::WaitKind kind, double seconds,
                    std::function<bool()> predicate) {
        Task::promise_type& p = h.promise();
        p.Wait = kind;
        p.Seconds = seconds;
        p.Predicate = std::move(predicate);
        p.Armed = false;
    }
};

}  // namespace Detail

/// Resumes once `Seconds` of game time (scaled by the time scale) have passed, at the
/// earliest the next frame.
struct WaitForSeconds : Detail::WaitAwaiter {
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
    void await_suspend(Task::Handle h) const { Set(h, Task::WaitKind::GameSeconds, Seconds, {}); }
};

/// Resumes once `Seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime : Detail::WaitAwaiter {
    explicit WaitForSecondsRealtime(float seconds) : Seconds(seconds) {}
    float Seconds;
    void await_suspend(Task::Handle h) const { Set(h, Task::WaitKind::RealSeconds, Seconds, {}); }
};

/// Resumes in the next frame.
struct NextFrame : Detail::WaitAwaiter {
    void await_suspend(Task::Handle h) const { Set(h, Task::WaitKind::NextFrame, 0.0, {}); }
};

/// Resumes in the first later frame in which `predicate` is true.
struct WaitUntil : Detail::WaitAwaiter {
    explicit WaitUntil(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
    std::function<bool()> Predicate;
    void await_suspend(Task::Handle h) const { Set(h, Task::WaitKind::Until, 0.0, Predicate); }
};

/// Resumes in the first later frame in which `predicate` is false.
struct WaitWhile : Detail::WaitAwaiter {
    explicit WaitWhile(std::function<bool()> predicate) : Predicate(std::move(predicate)) {}
    std::function<bool()> Predicate;
    void await_suspend(Task::Handle h) const {
        Set(h, Task::WaitKind::Until, 0.0, [p = Predicate] { return !p(); });
    }
};

}  // namespace Tesk::Engine
