#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Tesk {

namespace Detail {

/// What a connection needs of its signal without knowing the signal's argument types.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Disconnect(uint64_t id) = 0;
};

}  // namespace Detail

/// A subscription to a signal. Disconnects when destroyed, so a subscriber that holds its
/// connections as members can never be called after it is gone. Move-only.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<Detail::SignalCore> core, uint64_t id)
        : _core(std::move(core)), _id(id) {}
    Connection(Connection&& other) noexcept
        : _core(std::move(other._core)), _id(std::exchange(other._id, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _core = std::move(other._core);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// Stops the slot from being called; safe to repeat and safe after the signal is gone.
    void Disconnect() {
        if (auto core = _core.lock()) {
            core->Disconnect(_id);
        }
        _core.reset();
        _id = 0;
    }
    /// Whether this handle still refers to a live slot of a live signal.
    bool Connected() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<Detail::SignalCore> _core;
    uint64_t _id = 0;
};

/// A typed event with any number of subscribers, called in the order they connected. A slot
/// may connect or disconnect any slot (itself included) while the signal is being emitted:
/// slots connected during an emit are first called by the next emit, slots disconnected
/// during an emit are not called by it any more.
template <typename... Args>
class Signal {
public:
    Signal() : _core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Subscribes `slot`; the subscription lasts as long as the returned connection.
    Connection Connect(std::function<void(Args...)> slot) {
        const uint64_t id = ++_core->nextId;
        _core->slots.push_back(std::make_shared<Slot>(Slot{id, std::move(slot), true}));
        return Connection(_core, id);
    }

    /// Calls every connected slot with `args`.
    void Emit(Args... args) {
        // Holding the core keeps the slot list alive even if a slot destroys the signal.
        std::shared_ptr<Core> core = _core;
        ++core->emitting;
        const size_t count = core->slots.size();
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<Slot> slot = core->slots[i];
            if (slot->connected) {
                slot->fn(args...);
            }
        }
        if (--core->emitting == 0) {
            core->Compact();
        }
    }
    void operator()(Args... args) { Emit(args...); }

    /// Number of live subscriptions.
    size_t SlotCount() const {
        size_t n = 0;
        for (const auto& s : _core->slots) {
            n += s->connected ? 1 : 0;
        }
        return n;
    }

    /// Drops every subscription (their connections become inert).
    void DisconnectAll() {
        for (auto& s : _core->slots) {
            s->connected = false;
        }
        if (_core->emitting == 0) {
            _core->Compact();
        }
    }

private:
    struct Slot {
        uint64_t id;
        std::function<void(Args...)> fn;
        bool connected;
    };
    struct Core : Detail::SignalCore {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 0;
        int emitting = 0;

        void Disconnect(uint64_t id) override {
            for (auto& s : slots) {
                if (s->id == id) {
                    s->connected = false;
                }
            }
            if (emitting == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
        }
    };

    std::shared_ptr<Core> _core;
};

}  // namespace Tesk
