#include "core/minigames/Wheel.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>

#include "core/math/Random.h"

namespace Tesk::MiniGames::Wheel {
namespace {

TEST(WheelTest, PrizesAreTheSixteenSlicesWorth750OnAverage) {
    ASSERT_EQ(kPrizes.size(), 16u);
    EXPECT_EQ(kPrizes[0], 2000);
    EXPECT_EQ(std::accumulate(kPrizes.begin(), kPrizes.end(), 0), 750 * 16);
}

// Pearson's statistic of `counts` against `expected` shares of `n` draws.
template <size_t N>
double ChiSquare(const std::array<int, N>& counts, const std::array<double, N>& expected, int n) {
    double chi = 0.0;
    for (size_t i = 0; i < N; ++i) {
        const double e = expected[i] * n;
        chi += (counts[i] - e) * (counts[i] - e) / e;
    }
    return chi;
}

TEST(WheelTest, DrawGivesEverySliceAndPrizeItsShare) {
    constexpr int kSpins = 32000;
    Random random(20270102);
    std::array<int, kSlices> slices{};
    // 2000, 1000, 500, 250.
    std::array<int, 4> prizes{};
    const std::map<int32_t, size_t> prizeIndex{{2000, 0}, {1000, 1}, {500, 2}, {250, 3}};
    for (int i = 0; i < kSpins; ++i) {
        const Spin spin = Draw(random);
        ASSERT_GE(spin.Slice, 0);
        ASSERT_LT(spin.Slice, kSlices);
        ASSERT_EQ(spin.Prize, kPrizes[static_cast<size_t>(spin.Slice)]);
        ++slices[static_cast<size_t>(spin.Slice)];
        ++prizes[prizeIndex.at(spin.Prize)];
    }
    std::array<double, kSlices> even{};
    even.fill(1.0 / kSlices);
    // The 0.1 % critical values: 37.70 for 15 degrees of freedom, 16.27 for 3.
    EXPECT_LT(ChiSquare(slices, even, kSpins), 37.70);
    EXPECT_LT(ChiSquare(prizes, {1.0 / 16, 7.0 / 16, 4.0 / 16, 4.0 / 16}, kSpins), 16.27);

    // The same seed spins the same wheel.
    Random again(20270102);
    Random first(20270102);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Draw(again), Draw(first));
    }
}

TEST(WheelTest, EveryTurnEndsPastTwoTurnsWithItsSliceUnderThePointer) {
    for (int32_t slice = 0; slice < kSlices; ++slice) {
        const double target = TargetAngle(slice);
        EXPECT_DOUBLE_EQ(target, -(slice * 22.5 + 720.0)) << slice;
        EXPECT_EQ(SliceAt(target), slice) << slice;
        // Anywhere within the slice reads the slice; just past its edge, the neighbour.
        EXPECT_EQ(SliceAt(target + 11.0), slice) << slice;
        EXPECT_EQ(SliceAt(target - 11.0), slice) << slice;
        EXPECT_EQ(SliceAt(target - 11.5), (slice + 1) % kSlices) << slice;
        EXPECT_EQ(SliceAt(target + 11.5), (slice + kSlices - 1) % kSlices) << slice;
        // From any resting angle the wheel turns clockwise by at least two whole turns.
        for (const double from : {0.0, 90.0, 359.9}) {
            EXPECT_GE(from - target, 720.0) << slice << " from " << from;
        }
    }
}

TEST(WheelTest, NormalizedWrapsIntoOneTurn) {
    const std::array<std::array<double, 2>, 6> cases{
        {{0.0, 0.0}, {360.0, 0.0}, {-22.5, 337.5}, {-742.5, 337.5}, {725.0, 5.0}, {-1e-15, 0.0}}};
    for (const auto& [in, out] : cases) {
        EXPECT_NEAR(Normalized(in), out, 1e-9) << in;
        EXPECT_GE(Normalized(in), 0.0) << in;
        EXPECT_LT(Normalized(in), 360.0) << in;
    }
}

TEST(WheelTest, PegsHoldThePointerUpAndItSettlesOnceTheWheelStops) {
    Pointer pointer;
    // Early in a step it stays at rest; past ten degrees a peg kicks it.
    StepPointer(pointer, 365.0, 1.0 / 60);
    EXPECT_EQ(pointer.Angle, 0.0);
    StepPointer(pointer, -12.0, 1.0 / 60);  // 348°: 10.5° into its step
    EXPECT_NEAR(pointer.Angle, kKick - 0.5, 1e-9);
    // Between pegs it falls half a degree a frame.
    StepPointer(pointer, 0.0, 1.0 / 60);
    EXPECT_NEAR(pointer.Angle, kKick - 1.0, 1e-9);
    // A stopped wheel takes no kick, even standing on a peg: the pointer comes to rest in
    // under two seconds and then stops settling (and is no longer stepped).
    pointer.Settling = true;
    int frames = 0;
    while (pointer.Settling && frames < 200) {
        StepPointer(pointer, 21.0, 1.0 / 60);
        ++frames;
        EXPECT_LE(pointer.Angle, kKick - 1.0);
    }
    EXPECT_EQ(pointer.Angle, 0.0);
    EXPECT_FALSE(pointer.Settling);
    EXPECT_LT(frames, 120);
}

}  // namespace
}  // namespace Tesk::MiniGames::Wheel
