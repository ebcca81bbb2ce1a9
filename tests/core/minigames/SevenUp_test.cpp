#include "core/minigames/SevenUp.h"

#include <gtest/gtest.h>

#include <map>

#include "core/math/Random.h"

namespace Tesk::MiniGames::SevenUp {
namespace {

TEST(SevenUpBets, RangesCoverEverySumOnceAndReturnTheSameShareOfTheStakes) {
    EXPECT_EQ(WaysToWin(BetOf(Choice::Low)), 15);
    EXPECT_EQ(WaysToWin(BetOf(Choice::Seven)), 6);
    EXPECT_EQ(WaysToWin(BetOf(Choice::High)), 15);
    for (const Bet& bet : kBets) {
        // 5/6 of the stakes back on average, whichever bet.
        EXPECT_EQ(WaysToWin(bet) * bet.ReturnMultiplier, 30) << NameOf(bet.Which);
        EXPECT_EQ(ChoiceNamed(NameOf(bet.Which)), bet.Which);
    }
    EXPECT_FALSE(ChoiceNamed("seven").has_value());
    EXPECT_EQ(BetOf(Choice::Seven).ReturnMultiplier, 5);
}

TEST(SevenUpRoll, PaysTheMultipleOnlyInsideTheRange) {
    struct Case {
        std::array<int32_t, 2> Dice;
        Choice Which;
        bool Won;
        int64_t Payout;
    };
    const Case cases[] = {
        {{3, 4}, Choice::Seven, true, 7500}, {{3, 3}, Choice::Seven, false, 0},
        {{1, 1}, Choice::Low, true, 3000},   {{2, 4}, Choice::Low, true, 3000},
        {{3, 4}, Choice::Low, false, 0},     {{4, 4}, Choice::High, true, 3000},
        {{6, 6}, Choice::High, true, 3000},  {{1, 6}, Choice::High, false, 0},
    };
    for (const Case& c : cases) {
        const Roll roll = Settle(c.Dice, c.Which, 1500);
        EXPECT_EQ(roll.Sum, c.Dice[0] + c.Dice[1]);
        EXPECT_EQ(roll.Won, c.Won) << roll.Sum << " " << NameOf(c.Which);
        EXPECT_EQ(roll.Payout, c.Payout) << roll.Sum << " " << NameOf(c.Which);
    }
}

TEST(SevenUpRoll, ASeedRepeatsItsDiceAndEveryFaceComesUp) {
    Random a(7);
    Random b(7);
    std::map<int32_t, int> faces;
    for (int i = 0; i < 600; ++i) {
        const Roll first = Throw(a, Choice::High, 500);
        const Roll second = Throw(b, Choice::High, 500);
        EXPECT_EQ(first.Dice, second.Dice);
        for (const int32_t die : first.Dice) {
            ++faces[die];
        }
    }
    ASSERT_EQ(faces.size(), 6U);
    EXPECT_EQ(faces.begin()->first, 1);
    EXPECT_EQ(faces.rbegin()->first, 6);
}

TEST(SevenUpStake, StepsOfFiveHundredWithinTheGold) {
    EXPECT_TRUE(IsValidStake(500));
    EXPECT_TRUE(IsValidStake(25000));
    for (const int64_t bad : {0LL, -500LL, 250LL, 501LL}) {
        EXPECT_FALSE(IsValidStake(bad)) << bad;
    }
    // 900 gold: neither up (1000 > 900) nor down from 500.
    EXPECT_FALSE(CanRaise(500, 900));
    EXPECT_FALSE(CanLower(500));
    EXPECT_TRUE(CanRaise(500, 1000));
    EXPECT_TRUE(CanLower(1000));
    EXPECT_EQ(MaxStake(1999), 1500);
    EXPECT_EQ(MaxStake(300), 500);
    EXPECT_EQ(MaxStake(0), 500);
}

}  // namespace
}  // namespace Tesk::MiniGames::SevenUp
