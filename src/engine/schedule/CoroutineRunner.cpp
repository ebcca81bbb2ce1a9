/*
 * Steps coroutines from the frame loop. Start and Tick both go through Resume, which runs the
 * innermost nested task until it suspends and then fixes the deadline of its new wait; Ready later
 * compares that deadline with the clock. Stopping goes through Kill, which marks the entry dead
 * and frees its frame only when it isn't executing. Dead entries stay in the list until a Tick
 * ends, so the queries filter on the dead flag.
 */
#include "engine/schedule/CoroutineRunner.h"

#include <algorithm>
#include <limits>

#include "engine/time/Clock.h"

namespace Tesk::Engine {

CoroutineRunner::~CoroutineRunner() {
    for (auto& e : _entries) {
        Kill(*e);
    }
}

Task::Handle CoroutineRunner::Leaf(Task::Handle root) {
    Task::Handle leaf = root;
    while (leaf.promise().Child) {
        leaf = leaf.promise().Child;
    }
    return leaf;
}

CoroutineHandle CoroutineRunner::Start(const Component& owner, Task task) {
    if (!task.Valid()) {
        return {};
    }
    // Stored before the first step, so the coroutine can already be found and stopped while that
    // step runs. Each entry has its own heap allocation, so the reference below survives growth of
    // the list when the step starts other coroutines.
    _entries.push_back(std::make_unique<Entry>(Entry{++_nextId, &owner, task.Release()}));
    Entry& entry = *_entries.back();
    Resume(entry);
    return {entry.id};
}

void CoroutineRunner::Resume(Entry& entry) {
    entry.running = true;
    Leaf(entry.root).resume();
    entry.running = false;
    // A stop during the step only set dead, because an executing frame must not be destroyed; with
    // running cleared, Kill can free it.
    if (entry.dead || entry.root.done()) {
        Kill(entry);
        return;
    }
    Task::promise_type& p = Leaf(entry.root).promise();
    // Every new wait clears Armed, so its deadline is computed once, at suspension:
    // WaitForSeconds(2) reached at game time 10 gives 12.
    if (!p.Armed) {
        p.Armed = true;
        p.ArmedFrame = _clock.FrameCount();
        const double now =
            p.Wait == Task::WaitKind::RealSeconds ? _clock.RealtimeSinceStartup() : _clock.Time();
        p.Deadline = now + p.Seconds;
    }
}

void CoroutineRunner::Kill(Entry& entry) {
    entry.dead = true;
    if (!entry.running && entry.root) {
        // Destroying the outermost frame destroys any nested task it awaits.
        entry.root.destroy();
        entry.root = {};
    }
}

bool CoroutineRunner::Ready(Task::promise_type& p) const {
    // Keeps a wait from ending in the frame that armed it, even one of zero seconds.
    if (_clock.FrameCount() <= p.ArmedFrame) {
        return false;
    }
    switch (p.Wait) {
        case Task::WaitKind::GameSeconds:
            return _clock.Time() >= p.Deadline;
        case Task::WaitKind::RealSeconds:
            return _clock.RealtimeSinceStartup() >= p.Deadline;
        case Task::WaitKind::Until:
            return p.Predicate && p.Predicate();
        case Task::WaitKind::None:
        case Task::WaitKind::NextFrame:
            return true;
    }
    return true;
}

void CoroutineRunner::Stop(CoroutineHandle handle) {
    for (auto& e : _entries) {
        if (e->id == handle.Id && !e->dead) {
            Kill(*e);
        }
    }
}

void CoroutineRunner::StopAll(const Component& owner) {
    for (auto& e : _entries) {
        if (e->owner == &owner && !e->dead) {
            Kill(*e);
        }
    }
}

bool CoroutineRunner::IsRunning(CoroutineHandle handle) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const auto& e) { return e->id == handle.Id && !e->dead; });
}

size_t CoroutineRunner::RunningCount(const Component& owner) const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [&](const auto& e) {
        return e->owner == &owner && !e->dead;
    }));
}

size_t CoroutineRunner::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->dead; }));
}

double CoroutineRunner::SecondsUntilNextResume() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : _entries) {
        if (e->dead || !e->root) {
            continue;
        }
        const Task::promise_type& p = Leaf(e->root).promise();
        switch (p.Wait) {
            case Task::WaitKind::GameSeconds:
                if (_clock.TimeScale() > 0.0f) {
                    // Converts game seconds to real ones: a deadline of 12 at time 10 with scale
                    // 0.5 is 4 real seconds away.
                    next = std::min(next, (p.Deadline - _clock.Time()) / _clock.TimeScale());
                }
                break;
            case Task::WaitKind::RealSeconds:
                next = std::min(next, p.Deadline - _clock.RealtimeSinceStartup());
                break;
            case Task::WaitKind::None:
            case Task::WaitKind::NextFrame:
            case Task::WaitKind::Until:
                return 0.0;
        }
    }
    return std::max(next, 0.0);
}

void CoroutineRunner::Tick() {
    ++_ticking;
    // Coroutines started during this tick have already run their first step.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (!entry.dead && Ready(Leaf(entry.root).promise())) {
            Resume(entry);
        }
    }
    if (--_ticking == 0) {
        // An entry still running is kept because a Resume further up the stack refers to it.
        std::erase_if(_entries, [](const auto& e) { return e->dead && !e->running; });
    }
}

}  // namespace Tesk::Engine
