#include <benchmark/benchmark.h>

#include "core/dice/DiceRoller.h"
#include "core/score/ScoreSheet.h"
#include "support/DiceHelpers.h"

namespace {

using Tesk::YatzyType;

// Four dice rolled on a fresh sheet: the largest search a roll makes (1,296 hands, every
// target open) and the longest candidate lists to shuffle.
struct FourRolled {
    Tesk::Random random{1};
    Tesk::DiceRoller roller{random};
    Tesk::ScoreSheet sheet{YatzyType::Yatzy};
    Tesk::Testing::TestCup cup{{3, 5, 2, 6, 6}, 2};

    FourRolled() { cup.cup.Die[1].State = Tesk::DiceState::Locked; }
};

// The candidate search alone.
void BM_BestScoreListValues_FourDice(benchmark::State& state) {
    FourRolled f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&f.roller.BestScoreListValues(f.cup.cup, 1, f.sheet));
    }
}
BENCHMARK(BM_BestScoreListValues_FourDice);

// The cost of a roll that is steered: the search, the ticket lottery and the candidate draw.
void BM_HocusPocus_FourDice_Steered(benchmark::State& state) {
    FourRolled f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.roller.SteeredValues(f.cup.cup, 1, f.sheet));
    }
}
BENCHMARK(BM_HocusPocus_FourDice_Steered);

// The whole call as a match makes it, Hard against the computer at level 1 (the player's
// chance 10 in 100 with four dice): most calls end at the chance test.
void BM_HocusPocus_FourDice(benchmark::State& state) {
    FourRolled f;
    const Tesk::SteerSettings settings{Tesk::Save::PlayMode::Multi, Tesk::Save::Difficulty::Hard,
                                       false, false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.roller.HocusPocus(f.cup.cup, 1, f.sheet, 1, false, settings));
    }
}
BENCHMARK(BM_HocusPocus_FourDice);

}  // namespace
