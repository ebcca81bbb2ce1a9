/*
 * Checks that a Keep's faces, positions and per-face counts stay in step however it is built: from
 * a whole cup, from a bit mask over the five dice, or as a scratch hand that is refilled. The last
 * test turns to a score sheet instead, to fix when five equal dice earn the extra bonus.
 */
#include "core/score/Keep.h"

#include <gtest/gtest.h>

#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"
#include "support/DiceHelpers.h"

namespace Tesk {
namespace {

using Testing::TestCup;

TEST(KeepTest, CreateFromCupTakesCupOrder) {
    TestCup cup({6, 2, 3, 4, 1});
    const Keep k = Keep::Create(cup.cup);
    EXPECT_EQ(k.Die, (std::vector<int32_t>{6, 2, 3, 4, 1}));
    EXPECT_EQ(k.Indexes, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(k.Counts, (std::array<int32_t, 6>{1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(k.SumOfAllDice(), 16);
}

TEST(KeepTest, MaskHandsListPositionsFromTheHighBit) {
    EXPECT_EQ(Keep::Create(0).Size(), 0);
    EXPECT_EQ(Keep::Create(31).Indexes, (std::vector<int32_t>{4, 3, 2, 1, 0}));
    // Bit n selects die n, and 19 is 16 + 2 + 1, so positions 4, 1 and 0 come out in that order.
    EXPECT_EQ(Keep::Create(19).Indexes, (std::vector<int32_t>{4, 1, 0}));
    EXPECT_EQ(Keep::Create(19).Counts, (std::array<int32_t, 6>{}));

    TestCup cup({6, 2, 3, 4, 1});
    Keep k = Keep::Create(5);
    k.Set(cup.cup, 5);
    // Mask 5 selects positions 2 and 0, whose faces in this cup are 3 and 6; counts are indexed by
    // face minus one.
    EXPECT_EQ(k.Die, (std::vector<int32_t>{3, 6}));
    EXPECT_EQ(k.Indexes, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(k.Counts, (std::array<int32_t, 6>{0, 0, 1, 0, 0, 1}));
}

TEST(KeepTest, TempKeepRefillsAllFive) {
    Keep k = Keep::CreateTempKeep();
    EXPECT_EQ(k.Die, (std::vector<int32_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(k.Counts, (std::array<int32_t, 6>{}));
    k.Set({5, 5, 2, 5, 1});
    k.Set({3, 3, 3, 6, 6});  // counts are cleared between refills
    EXPECT_EQ(k.Counts, (std::array<int32_t, 6>{0, 0, 3, 0, 0, 2}));
    EXPECT_EQ(k.Indexes, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(ExtraYatzyBonusTest, ScratchedYatzyStillEarnsTheBonus) {
    ScoreSheet sheet(YatzyType::Yatzy);
    TestCup fives({5, 5, 5, 5, 5});
    EXPECT_FALSE(GrantExtraYatzyBonus(sheet, fives.cup));  // Yatzy still open
    sheet.RecordScore(ScoreCategory::Yatzy, 0);
    EXPECT_TRUE(GrantExtraYatzyBonus(sheet, fives.cup));
    TestCup mixed({5, 5, 5, 5, 4});
    EXPECT_FALSE(GrantExtraYatzyBonus(sheet, mixed.cup));
    EXPECT_EQ(sheet.Bonus, 25);
    EXPECT_EQ(sheet.GrandTotal(), 25);
}

}  // namespace
}  // namespace Tesk
