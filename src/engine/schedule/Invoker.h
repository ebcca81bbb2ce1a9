#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Tesk::Engine {

class Component;

/// Identifies a member function of a component, so delayed calls can be cancelled by method
/// without naming methods in strings.
struct MethodKey {
    std::array<unsigned char, 16> Bytes{};

    /// The key of `method`; the same method always gives the same key.
    template <typename T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(Bytes), "unexpected member pointer size");
        MethodKey key;
        std::memcpy(key.Bytes.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const MethodKey&) const = default;
};

/// Delayed (and repeating) calls of component methods on game time. Every call belongs to a
/// component; the world cancels a component's calls when it is destroyed, so a destroyed
/// component is never called back. Hiding a component does not cancel them: components
/// that must not fire while hidden cancel their own calls when disabled.
class Invoker {
public:
    /// Schedules `call` at game time `due`; a `repeatRate` above 0 repeats it at that interval.
    void Add(const Component& owner, MethodKey key, std::function<void()> call, double due,
             double repeatRate = 0.0);
    /// Cancels every pending call of `owner`.
    void Cancel(const Component& owner);
    /// Cancels the pending calls of one method of `owner`.
    void Cancel(const Component& owner, MethodKey key);
    /// Whether `owner` has any pending call.
    bool IsInvoking(const Component& owner) const;
    /// Whether `owner` has a pending call of one method.
    bool IsInvoking(const Component& owner, MethodKey key) const;
    /// Number of pending calls of every owner.
    size_t PendingCount() const;
    /// Game time at which the earliest pending call is due; +infinity when none is.
    double NextDue() const;

    /// Runs the calls that are due at game time `now`, earliest first (ties in order of
    /// scheduling). Called by the engine once per frame.
    void Tick(double now);

private:
    struct Entry {
        uint64_t id;
        const Component* owner;
        MethodKey key;
        std::function<void()> call;
        double due;
        double rate;
        bool cancelled;
    };
    Entry* Find(uint64_t id);
    void Compact();

    std::vector<Entry> _entries;
    uint64_t _nextId = 0;
    bool _ticking = false;
};

}  // namespace Tesk::Engine
