#include <benchmark/benchmark.h>

#include "core/math/Random.h"
#include "core/minigames/Scratch.h"

namespace Tesk {
namespace {

// Dealing one card: the prize, its three cells and the six decoys. Level 90 has the widest
// decoy window.
void BM_ScratchDeal(benchmark::State& state) {
    Random random(42);
    const auto level = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MiniGames::Scratch::Deal(level, random));
    }
}
BENCHMARK(BM_ScratchDeal)->Arg(5)->Arg(90);

}  // namespace
}  // namespace Tesk
