#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <vector>

#include "core/math/Random.h"
#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"

namespace {

using Tesk::OptimalRules;
using Tesk::OptimalTable;
using Tesk::ScoreCategory;
using Tesk::YatzyType;

const OptimalTable& YatzyTable() {
    static const OptimalTable table = OptimalTable::Solve(YatzyType::Yatzy, OptimalRules::Game);
    return table;
}

// The whole answer to one position, as `optimal query` and a coach ask it: every hand and hold
// of the state's turn valued, then the cup's choices listed best first. Positions from empty
// sheets to nearly full ones, every kind of cup, 0 to 2 rolls left.
void BM_Optimal_Query(benchmark::State& state) {
    const OptimalTable& table = YatzyTable();
    Tesk::OptimalAdvisor advisor(table);
    Tesk::Random random(20270102);
    struct Position {
        Tesk::OptimalState state;
        std::array<int32_t, 5> dice;
        int32_t rollsLeft;
    };
    std::vector<Position> positions;
    while (positions.size() < 256) {
        Tesk::ScoreSheet sheet(YatzyType::Yatzy);
        const int32_t density = random.Range(0, 90);
        for (ScoreCategory c : Tesk::CategoriesOf(YatzyType::Yatzy)) {
            if (random.Range(0, 100) < density) {
                const auto face = static_cast<int32_t>(c);
                sheet.RecordScore(c, Tesk::IsUpperSection(c) ? face * random.Range(0, 6) : 0);
            }
        }
        if (sheet.IsCompleted()) {
            continue;
        }
        std::array<int32_t, 5> dice{};
        for (int32_t& d : dice) {
            d = random.Range(1, 7);
        }
        positions.push_back({Tesk::OptimalState::Of(sheet), dice, random.Range(0, 3)});
    }
    size_t i = 0;
    for (auto _ : state) {
        const Position& p = positions[i++ % positions.size()];
        advisor.BeginTurn(p.state);
        benchmark::DoNotOptimize(advisor.Actions(p.dice, p.rollsLeft).data());
    }
}
BENCHMARK(BM_Optimal_Query)->Unit(benchmark::kMicrosecond);

// The largest table (the Scandinavian sheet's, 5.7 MB) read from its cache file.
void BM_Optimal_Load(benchmark::State& state) {
    const auto path = std::filesystem::temp_directory_path() / "yatzy_bench_optimal.bin";
    if (!YatzyTable().Save(path)) {
        state.SkipWithError("cannot write the table");
        return;
    }
    for (auto _ : state) {
        auto loaded = OptimalTable::Load(path, YatzyType::Yatzy, OptimalRules::Game);
        if (!loaded) {
            state.SkipWithError(loaded.Error().c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded.Value().ExpectedScore());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Optimal_Load)->Unit(benchmark::kMillisecond);

// A whole table solved on two threads, as CI's machines and a first start have them.
void BM_Optimal_Solve(benchmark::State& state) {
    const auto type = state.range(0) == 0 ? YatzyType::Yatzy : YatzyType::Yahtzee;
    const auto rules = state.range(1) == 0 ? OptimalRules::Game : OptimalRules::Standard;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OptimalTable::Solve(type, rules, 2).ExpectedScore());
    }
}
BENCHMARK(BM_Optimal_Solve)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
