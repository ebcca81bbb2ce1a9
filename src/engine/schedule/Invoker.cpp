/*
 * Keeps delayed calls in one unsorted list and runs the due ones from Tick. Cancelling only flags
 * an entry; Compact erases flagged ones at once, or after the loop when a Tick is under way. Tick
 * works from a sorted snapshot of ids and looks each one up again just before its call.
 */
#include "engine/schedule/Invoker.h"

#include <limits>

#include <algorithm>
#include <utility>

namespace Tesk::Engine {

void Invoker::Add(const Component& owner, MethodKey key, std::function<void()> call, double due,
                  double repeatRate) {
    _entries.push_back({++_nextId, &owner, key, std::move(call), due, repeatRate, false});
}

void Invoker::Cancel(const Component& owner) {
    for (Entry& e : _entries) {
        if (e.owner == &owner) {
            e.cancelled = true;
        }
    }
    Compact();
}

void Invoker::Cancel(const Component& owner, MethodKey key) {
    for (Entry& e : _entries) {
        if (e.owner == &owner && e.key == key) {
            e.cancelled = true;
        }
    }
    Compact();
}

bool Invoker::IsInvoking(const Component& owner) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == &owner; });
}

bool Invoker::IsInvoking(const Component& owner, MethodKey key) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner == &owner && e.key == key;
    });
}

size_t Invoker::PendingCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [](const Entry& e) { return !e.cancelled; }));
}

Invoker::Entry* Invoker::Find(uint64_t id) {
    for (Entry& e : _entries) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

double Invoker::NextDue() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Entry& e : _entries) {
        if (!e.cancelled) {
            next = std::min(next, e.due);
        }
    }
    return next;
}

void Invoker::Tick(double now) {
    struct Due {
        double due;
        uint64_t id;
    };
    std::vector<Due> due;
    for (const Entry& e : _entries) {
        if (!e.cancelled && e.due <= now) {
            due.push_back({e.due, e.id});
        }
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    _ticking = true;
    for (const Due& d : due) {
        // A call may cancel later ones or schedule new ones (which can move the vector).
        Entry* e = Find(d.id);
        if (e == nullptr || e->cancelled) {
            continue;
        }
        // The next time counts from the old due time, not from now, so late frames cause no drift.
        // An entry runs at most once per Tick: due 1.0 with rate 0.5 at now 2.2 runs once and
        // moves to 1.5, still due at the next Tick.
        if (e->rate > 0.0) {
            e->due += e->rate;
        } else {
            // Flagged before the call, so this entry no longer counts as pending while its own
            // call runs.
            e->cancelled = true;
        }
        // Copied because the call may add entries, which can reallocate the list and destroy the
        // function being run.
        std::function<void()> call = e->call;
        call();
    }
    _ticking = false;
    Compact();
}

void Invoker::Compact() {
    if (!_ticking) {
        std::erase_if(_entries, [](const Entry& e) { return e.cancelled; });
    }
}

}  // namespace Tesk::Engine
