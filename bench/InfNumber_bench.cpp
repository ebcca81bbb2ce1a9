/*
 * Times arithmetic, comparison, two-argument construction and text output of InfNumber, each
 * benchmark standing alone with its own operands. Results go through DoNotOptimize, since the
 * compiler could otherwise drop work whose outcome nobody reads. Where an iteration does several
 * operations, SetItemsProcessed scales the count, so items per second is a figure per operation
 * while the reported time still covers the whole iteration.
 */
#include <benchmark/benchmark.h>

#include <array>

#include "core/math/InfNumber.h"

namespace {

using Tesk::InfNumber;

// A balance and a match reward: the most frequent operation of the economy.
void BM_InfNumber_Add(benchmark::State& state) {
    InfNumber gold(1.234567e12);
    const InfNumber reward(2500.0);
    for (auto _ : state) {
        // Adding and then taking away the same reward brings the balance back to about
        // 1.234567e12, so a long run keeps timing the same magnitudes.
        benchmark::DoNotOptimize(gold = gold + reward);
        benchmark::DoNotOptimize(gold = gold - reward);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InfNumber_Add);

void BM_InfNumber_AddPlain(benchmark::State& state) {
    InfNumber gold(4'321'000.0);
    for (auto _ : state) {
        // The plain operand is a double here and an int on the next line, so both argument types
        // are timed.
        benchmark::DoNotOptimize(gold = gold + 500.0);
        benchmark::DoNotOptimize(gold = gold - 500);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InfNumber_AddPlain);

void BM_InfNumber_Multiply(benchmark::State& state) {
    const InfNumber stake(1.5e6);
    InfNumber result;
    for (auto _ : state) {
        // Starts again from the constant stake, so the result goes to 3e6 and then 3.75e6 in each
        // pass instead of growing with the iteration count.
        benchmark::DoNotOptimize(result = stake * InfNumber(2.0));
        benchmark::DoNotOptimize(result = result * 1.25);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InfNumber_Multiply);

void BM_InfNumber_Compare(benchmark::State& state) {
    const InfNumber gold(1.234567e12);
    const InfNumber price(9.87e11);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gold >= price);
        benchmark::DoNotOptimize(gold < price);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InfNumber_Compare);

void BM_InfNumber_ComparePlain(benchmark::State& state) {
    const InfNumber gold(1.234567e12);
    int32_t bet = 250'000;
    for (auto _ : state) {
        // Makes the compiler treat bet as changed on each pass, so the comparison with a plain
        // integer can't be worked out once ahead of the loop.
        benchmark::DoNotOptimize(bet);
        benchmark::DoNotOptimize(gold >= bet);
    }
}
BENCHMARK(BM_InfNumber_ComparePlain);

// Mantissas within the fast digit count, and ones that need the formatted text.
void BM_InfNumber_RestoreLarge(benchmark::State& state) {
    // Twelve digits before the point, against 251 in BM_InfNumber_RestoreHuge.
    double mantissa = 123'456'789'012.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mantissa);
        benchmark::DoNotOptimize(InfNumber(7, mantissa));
    }
}
BENCHMARK(BM_InfNumber_RestoreLarge);

void BM_InfNumber_RestoreHuge(benchmark::State& state) {
    double mantissa = 1.2345e250;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mantissa);
        benchmark::DoNotOptimize(InfNumber(7, mantissa));
    }
}
BENCHMARK(BM_InfNumber_RestoreHuge);

// The gold label's text, redrawn every frame.
void BM_InfNumber_ToString(benchmark::State& state) {
    const std::array<InfNumber, 6> amounts{InfNumber(0.0),      InfNumber(999.0), InfNumber(1500.0),
                                           InfNumber(12'340.0), InfNumber(5e17),  InfNumber(1e93)};
    for (auto _ : state) {
        for (const InfNumber& amount : amounts) {
            benchmark::DoNotOptimize(amount.ToString());
        }
    }
    // One iteration formats all six amounts, so the count is six per pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(BM_InfNumber_ToString);

}  // namespace
