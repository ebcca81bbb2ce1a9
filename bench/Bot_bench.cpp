#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/bot/YatzyBot.h"
#include "core/math/Random.h"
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

// Many positions in turn: sheets from empty to nearly full, every kind of cup, one or two
// rolls left, as the opponent meets them over a season (the cost depends on the cup's shape).
void BM_Decide_Varied(benchmark::State& state) {
    Tesk::YatzyBot bot(YatzyType::Yatzy);
    Tesk::Random random(20261223);
    constexpr size_t kPositions = 256;
    std::vector<Tesk::ScoreSheet> sheets;
    std::vector<std::unique_ptr<Tesk::Testing::TestCup>> cups;
    while (sheets.size() < kPositions) {
        Tesk::ScoreSheet sheet(YatzyType::Yatzy);
        const int32_t density = random.Range(0, 90);
        for (ScoreCategory c : Tesk::CategoriesOf(YatzyType::Yatzy)) {
            if (random.Range(0, 100) < density) {
                const auto face = static_cast<int32_t>(c);
                sheet.RecordScore(
                    c, Tesk::IsUpperSection(c) ? face * random.Range(0, 6) : random.Range(0, 30));
            }
        }
        if (sheet.IsCompleted()) {
            continue;
        }
        std::array<int32_t, 5> dice{};
        for (int32_t& d : dice) {
            d = random.Range(1, 7);
        }
        sheets.push_back(sheet);
        cups.push_back(std::make_unique<Tesk::Testing::TestCup>(dice, random.Range(1, 3)));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&bot.Decide(sheets[i], cups[i]->cup));
        i = (i + 1) % kPositions;
    }
}
BENCHMARK(BM_Decide_Varied);

}  // namespace
