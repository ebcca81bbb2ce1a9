#include "core/minigames/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace Tesk::MiniGames::Scratch {
namespace {

TEST(ScratchDeal, TheTopPrizeFollowsTheLevelBands) {
    const std::pair<int32_t, int> cases[] = {
        {1, 3},  {11, 3},  {12, 4},  {15, 4},  {16, 6},  {20, 6},  {21, 8},  {30, 8},  {31, 9},
        {50, 9}, {51, 10}, {60, 10}, {61, 11}, {70, 11}, {71, 12}, {80, 12}, {81, 13}, {500, 13}};
    for (const auto& [level, top] : cases) {
        EXPECT_EQ(TopPrizeIndex(level), top) << level;
    }
}

TEST(ScratchDeal, EveryCardHasThreePrizeCellsAndNoOtherAmountThreeTimes) {
    Random random(7);
    // From level 61 the top amount can be a decoy.
    bool topDecoyAt65 = false;
    for (const int32_t level : {1, 12, 16, 25, 40, 55, 65, 75, 90}) {
        for (int n = 0; n < 3000; ++n) {
            const Card card = Deal(level, random);
            if (level == 65 && card.PrizeIndex != 13) {
                topDecoyAt65 |= std::count(card.CellIndex.begin(), card.CellIndex.end(), 13) > 0;
            }
            std::map<int, int> copies;
            for (const int index : card.CellIndex) {
                ASSERT_GE(index, 0);
                ASSERT_LT(index, static_cast<int>(kPrizePool.size()));
                ++copies[index];
            }
            ASSERT_EQ(copies[card.PrizeIndex], 3) << level;
            for (const auto& [index, count] : copies) {
                if (index != card.PrizeIndex) {
                    ASSERT_LE(count, 2) << level << " index " << index;
                }
            }
            ASSERT_EQ(card.Prize, kPrizePool[static_cast<size_t>(card.PrizeIndex)]);
            ASSERT_LE(card.PrizeIndex, card.TopIndex);
            std::vector<int> cells(card.PrizeCells.begin(), card.PrizeCells.end());
            std::sort(cells.begin(), cells.end());
            ASSERT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end());
            for (const int cell : cells) {
                ASSERT_EQ(card.CellIndex[static_cast<size_t>(cell)], card.PrizeIndex);
            }
        }
    }
    EXPECT_TRUE(topDecoyAt65);
}

TEST(ScratchDeal, TheDecoyWindowAroundThePrizeRange) {
    struct Case {
        int Lo, Hi, Prize;
        std::vector<int> Window;
    };
    const Case cases[] = {
        // The low range of a low level: from the bottom to three above.
        {0, 2, 1, {0, 2, 3, 4}},
        // The top prize of level 11: one below to three above.
        {3, 3, 3, {2, 4, 5}},
        // The middle range of the highest band reaches the last amount, never past it.
        {7, 13, 9, {6, 7, 8, 10, 11, 12, 13}},
        {11, 11, 11, {10, 12, 13}},
        // The top prizes of the two highest bands leave one value: widened downward to three,
        // never taking the prize.
        {12, 12, 12, {9, 10, 11}},
        {13, 13, 13, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecoyWindow(c.Lo, c.Hi, c.Prize), c.Window) << c.Lo << ".." << c.Hi;
    }
}

// The top prize of the two highest bands: six decoys, each from the widened window.
TEST(ScratchDeal, TheTopPrizeOfTheHighestBandsStillFillsSixDecoys) {
    Random random(11);
    for (const int32_t level : {75, 85}) {
        const int top = TopPrizeIndex(level);
        int seen = 0;
        for (int n = 0; n < 4000; ++n) {
            const Card card = Deal(level, random);
            if (card.PrizeIndex != top) {
                continue;
            }
            ++seen;
            for (int cell = 0; cell < kCells; ++cell) {
                const int index = card.CellIndex[static_cast<size_t>(cell)];
                if (index != top) {
                    EXPECT_GE(index, top - 3);
                    EXPECT_LT(index, top);
                }
            }
        }
        EXPECT_GT(seen, 100) << level;
    }
}

// The prizes against the level's odds: 60 % spread over the low range, 35 % over the middle
// one, 5 % the top prize. Chi-square at p = 0.001 with a fixed seed.
TEST(ScratchDeal, PrizesFollowTheOddsOfTheLevel) {
    struct Case {
        int32_t Level;
        double Critical;  // chi-square, df = top index, p = 0.001
    };
    const Case cases[] = {{11, 16.27}, {20, 22.46}, {40, 27.88}, {90, 34.53}};
    constexpr int kDeals = 40000;
    Random random(2027);
    for (const Case& c : cases) {
        const int top = TopPrizeIndex(c.Level);
        const int half = (top + 1) / 2;
        std::vector<double> expected(static_cast<size_t>(top + 1), 0.0);
        for (int i = 0; i < half; ++i) {
            expected[static_cast<size_t>(i)] = 0.60 / half;
        }
        for (int i = half; i < top; ++i) {
            expected[static_cast<size_t>(i)] = 0.35 / (top - half);
        }
        expected[static_cast<size_t>(top)] = 0.05;
        std::vector<int> seen(static_cast<size_t>(top + 1), 0);
        for (int n = 0; n < kDeals; ++n) {
            const Card card = Deal(c.Level, random);
            ASSERT_LE(card.PrizeIndex, top);
            ++seen[static_cast<size_t>(card.PrizeIndex)];
        }
        double chi = 0.0;
        for (size_t i = 0; i < seen.size(); ++i) {
            const double e = expected[i] * kDeals;
            chi += (seen[i] - e) * (seen[i] - e) / e;
        }
        EXPECT_LT(chi, c.Critical) << "level " << c.Level;
    }
    // Level 11's and 12's top prizes are 2000 and 5000.
    EXPECT_EQ(kPrizePool[static_cast<size_t>(TopPrizeIndex(11))], 2000);
    EXPECT_EQ(kPrizePool[static_cast<size_t>(TopPrizeIndex(12))], 5000);
}

TEST(ScratchDeal, TheSameSeedDealsTheSameCards) {
    Random a(5);
    Random b(5);
    for (int n = 0; n < 50; ++n) {
        const Card x = Deal(64, a);
        const Card y = Deal(64, b);
        EXPECT_EQ(x.CellIndex, y.CellIndex);
        EXPECT_EQ(x.PrizeCells, y.PrizeCells);
    }
}

TEST(ScratchCover, AFastStrokeUncoversEveryZoneItsLineCrosses) {
    // Side 600: zones of 100, the cover from -300 to 300.
    Cover cover(600.0f);
    // One frame's step across the whole first row of zones.
    EXPECT_EQ(cover.Scratch(-290.0f, -250.0f, 290.0f, -250.0f), 6);
    for (int column = 0; column < kZoneSide; ++column) {
        EXPECT_TRUE(cover.IsUncovered(column, 0)) << column;
    }
    // The diagonal crosses the grid corner to corner: the six diagonal zones and those it grazes.
    const int diagonal = cover.Scratch(-299.0f, -295.0f, 299.0f, 295.0f);
    for (int i = 0; i < kZoneSide; ++i) {
        EXPECT_TRUE(cover.IsUncovered(i, i)) << i;
    }
    EXPECT_GE(diagonal, 5);
    // A line that starts and ends outside still counts the part that crosses the cover.
    Cover outside(600.0f);
    EXPECT_EQ(outside.Scratch(-1000.0f, 150.0f, 1000.0f, 150.0f), 6);
    EXPECT_EQ(outside.Scratch(-1000.0f, 1000.0f, 1000.0f, 1000.0f), 0);
    // The far edges are outside (from the minimum inclusive to the maximum exclusive).
    EXPECT_FALSE(outside.Inside(300.0f, 0.0f));
    EXPECT_TRUE(outside.Inside(-300.0f, -300.0f));
}

TEST(ScratchCover, AZoneCountsOnceAndThirtySettle) {
    Cover cover(600.0f);
    for (int n = 0; n < 100; ++n) {
        cover.Scratch(10.0f, 10.0f, 20.0f, 20.0f);
    }
    EXPECT_EQ(cover.Revealed(), 1);
    EXPECT_FALSE(cover.ReadyToSettle());
    // Five full rows: thirty zones.
    for (int row = 0; row < 5; ++row) {
        const float y = -250.0f + 100.0f * static_cast<float>(row);
        cover.Scratch(-1000.0f, y, 1000.0f, y);
    }
    EXPECT_EQ(cover.Revealed(), 30);
    EXPECT_TRUE(cover.ReadyToSettle());
    cover.Reset();
    EXPECT_EQ(cover.Revealed(), 0);
    EXPECT_FALSE(cover.IsUncovered(0, 0));
}

}  // namespace
}  // namespace Tesk::MiniGames::Scratch
