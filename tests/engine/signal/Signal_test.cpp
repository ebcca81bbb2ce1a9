/*
 * Checks signals and the connections that tie slots to them. A slot is called for as long as its
 * Connection lives, and either side may end first, even in the middle of an emit.
 */
#include "engine/signal/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Tesk::Engine {
namespace {

TEST(EngineSignal, ConnectionLifetimeBoundsTheSubscription) {
    Signal<int> goldChanged;
    std::vector<int> seen;
    {
        Connection c = goldChanged.Connect([&](int v) { seen.push_back(v); });
        goldChanged.Emit(5);
        // The move hands over the subscription without doubling it: c is left empty and 6 is
        // recorded once.
        Connection moved = std::move(c);
        EXPECT_FALSE(c.Connected());
        goldChanged.Emit(6);
    }
    goldChanged.Emit(7);
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
    EXPECT_EQ(goldChanged.SlotCount(), 0u);
}

TEST(EngineSignal, SlotsMayDisconnectThemselvesOrOthersDuringEmit) {
    Signal<> s;
    std::vector<std::string> calls;
    // Declared before the slots are connected, because the closures capture these variables by
    // reference and use them once the signal is emitted.
    Connection first;
    Connection second;
    Connection third;
    std::vector<Connection> lates;
    first = s.Connect([&] {
        calls.push_back("first");
        first.Disconnect();
        third.Disconnect();
    });
    second = s.Connect([&] {
        calls.push_back("second");
        // Connected during the emit: first called by the next one.
        lates.push_back(s.Connect([&] { calls.push_back("late"); }));
    });
    third = s.Connect([&] { calls.push_back("third"); });
    s.Emit();
    // The first slot disconnects itself and the third, so the third is skipped although this emit
    // had already begun.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The second slot connects another late one here, but only the one from the previous emit is
    // called.
    s.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "late"}));
}

TEST(EngineSignal, ConnectionOutlivingItsSignalIsInert) {
    std::optional<Connection> c;
    {
        Signal<> s;
        c = s.Connect([] {});
        EXPECT_TRUE(c->Connected());
    }
    EXPECT_FALSE(c->Connected());
    // Must do nothing, since there is no signal left to disconnect from.
    c->Disconnect();
}

TEST(EngineSignal, SlotMayDestroyTheSignalDuringEmit) {
    auto s = std::make_unique<Signal<>>();
    int calls = 0;
    Connection a = s->Connect([&] {
        ++calls;
        s.reset();
    });
    Connection b = s->Connect([&] { ++calls; });
    s->Emit();
    // The emit goes on to the second slot even though the first one destroyed the signal.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(a.Connected());
}

}  // namespace
}  // namespace Tesk::Engine
