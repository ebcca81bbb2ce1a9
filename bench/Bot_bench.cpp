#include <benchmark/benchmark.h>

#include "core/bot/YatzyBot.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"
#include "support/DiceHelpers.h"

namespace {

using Tesk::ScoreCategory;
using Tesk::YatzyType;

// First roll of a game: every category open, two rolls left.
void BM_Decide_FirstRoll(benchmark::State& state) {
    Tesk::YatzyBot bot(YatzyType::Yatzy);
    const Tesk::ScoreSheet sheet(YatzyType::Yatzy);
    Tesk::Testing::TestCup cup({2, 3, 3, 5, 6}, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&bot.Decide(sheet, cup.cup));
    }
}
BENCHMARK(BM_Decide_FirstRoll);

// A typical mid-game sheet: half the categories recorded, the upper bonus still in reach.
void BM_Decide_MidGame(benchmark::State& state) {
    Tesk::YatzyBot bot(YatzyType::Yatzy);
    Tesk::ScoreSheet sheet(YatzyType::Yatzy);
    sheet.RecordScore(ScoreCategory::Ones, 3);
    sheet.RecordScore(ScoreCategory::Fours, 12);
    sheet.RecordScore(ScoreCategory::OnePair, 10);
    sheet.RecordScore(ScoreCategory::SmallStraight, 15);
    sheet.RecordScore(ScoreCategory::FullHouse, 18);
    sheet.RecordScore(ScoreCategory::Chance, 22);
    sheet.RecordScore(ScoreCategory::Yatzy, 0);
    Tesk::Testing::TestCup cup({1, 4, 4, 5, 6}, 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&bot.Decide(sheet, cup.cup));
    }
}
BENCHMARK(BM_Decide_MidGame);

}  // namespace
