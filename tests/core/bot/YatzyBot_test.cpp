#include "core/bot/YatzyBot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "core/bot/DiceCombinations.h"
#include "core/math/Random.h"
#include "core/score/ScoreSheet.h"
#include "support/DiceHelpers.h"
#include "support/ReferenceBot.h"

namespace Tesk {
namespace {

using C = ScoreCategory;
using Testing::Decision;
using Testing::TestCup;

ScoreSheet SheetWith(YatzyType type, std::initializer_list<std::pair<C, int32_t>> recorded) {
    ScoreSheet sheet(type);
    for (auto [c, v] : recorded) {
        sheet.RecordScore(c, v);
    }
    return sheet;
}

// Every category but the listed ones recorded as 0.
ScoreSheet OnlyOpen(YatzyType type, std::initializer_list<C> open) {
    ScoreSheet sheet(type);
    for (C c : CategoriesOf(type)) {
        if (std::find(open.begin(), open.end(), c) == open.end()) {
            sheet.RecordScore(c, 0);
        }
    }
    return sheet;
}

Decision Decide(YatzyType type, const ScoreSheet& sheet, std::array<int32_t, 5> dice,
                int32_t rollsLeft) {
    YatzyBot bot(type);
    TestCup cup(dice, rollsLeft);
    return Decision::Of(bot.Decide(sheet, cup.cup));
}

TEST(DiceCombinationsTest, TablesHoldEveryMultisetOnceInOrder) {
    DiceCombinations::Initialize();
    EXPECT_EQ(DiceCombinations::Combinations(0), nullptr);
    EXPECT_EQ(DiceCombinations::Combinations(5), nullptr);
    const size_t sizes[] = {6, 21, 56, 126};
    for (int32_t n = 1; n <= 4; ++n) {
        const auto& table = *DiceCombinations::Combinations(n);
        ASSERT_EQ(table.size(), sizes[n - 1]);
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
        EXPECT_EQ(std::set(table.begin(), table.end()).size(), table.size());
        for (const auto& entry : table) {
            ASSERT_EQ(entry.size(), static_cast<size_t>(n));
            EXPECT_TRUE(std::is_sorted(entry.begin(), entry.end()));
        }
    }
    EXPECT_EQ(DiceCombinations::Combinations1()[5], (std::vector<int32_t>{6}));
    EXPECT_EQ(DiceCombinations::Combinations2()[1], (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(DiceCombinations::Combinations4().back(), (std::vector<int32_t>{6, 6, 6, 6}));
    EXPECT_EQ(DiceCombinations::Combinations4()[124], (std::vector<int32_t>{5, 6, 6, 6}));
}

TEST(YatzyBotTest, WorkedExampleScoresThreeOfAKind) {
    const Decision d = Decide(YatzyType::Yatzy, ScoreSheet(YatzyType::Yatzy), {6, 6, 6, 2, 1}, 0);
    EXPECT_EQ(d.Type, ResultType::Pick);
    EXPECT_EQ(d.Category, C::ThreeOfAKind);
    EXPECT_EQ(d.Value, 18);
}

struct StopCase {
    const char* name;
    YatzyType type;
    std::array<int32_t, 5> dice;
    ResultType expected;
    C category;
};

TEST(YatzyBotTest, StopRuleWithRollsLeft) {
    const StopCase cases[] = {
        {"large straight picks at once",
         YatzyType::Yatzy,
         {2, 3, 4, 5, 6},
         ResultType::Pick,
         C::LargeStraight},
        {"low full house searches on",
         YatzyType::Yatzy,
         {3, 3, 3, 6, 6},
         ResultType::Reroll,
         C::Undefined},
        {"high full house picks",
         YatzyType::Yatzy,
         {4, 4, 4, 6, 6},
         ResultType::Pick,
         C::FullHouse},
        {"any American full house picks",
         YatzyType::Yahtzee,
         {3, 3, 3, 6, 6},
         ResultType::Pick,
         C::FullHouse},
        {"four sixes roll again",
         YatzyType::Yatzy,
         {6, 6, 6, 6, 2},
         ResultType::Reroll,
         C::Undefined},
        {"five of a kind picks", YatzyType::Yahtzee, {1, 1, 1, 1, 1}, ResultType::Pick, C::Yatzy},
    };
    for (const StopCase& c : cases) {
        const Decision d = Decide(c.type, ScoreSheet(c.type), c.dice, 2);
        EXPECT_EQ(d.Type, c.expected) << c.name;
        EXPECT_EQ(d.Category, c.category) << c.name;
    }
}

TEST(YatzyBotTest, FourSixesWithHoldsTheSixes) {
    const Decision d = Decide(YatzyType::Yatzy, ScoreSheet(YatzyType::Yatzy), {6, 6, 2, 6, 6}, 1);
    ASSERT_EQ(d.Type, ResultType::Reroll);
    EXPECT_EQ(d.Hold, (std::vector<int32_t>{4, 3, 1, 0}));
    EXPECT_GT(d.Value, 0);
}

TEST(YatzyBotTest, FinalPickRules) {
    using Y = YatzyType;
    struct Case {
        const char* name;
        Y type;
        ScoreSheet sheet;
        std::array<int32_t, 5> dice;
        C category;
        int32_t value;
    };
    const Case cases[] = {
        {"four sixes go to Sixes", Y::Yatzy, ScoreSheet(Y::Yatzy), {6, 6, 6, 6, 1}, C::Sixes, 24},
        {"only Chance open",
         Y::Yatzy,
         OnlyOpen(Y::Yatzy, {C::Chance}),
         {1, 3, 5, 2, 2},
         C::Chance,
         13},
        {"scratch Ones before Twos",
         Y::Yatzy,
         OnlyOpen(Y::Yatzy, {C::Ones, C::Twos}),
         {3, 4, 5, 6, 6},
         C::Ones,
         0},
        {"scratch Yatzy first",
         Y::Yatzy,
         OnlyOpen(Y::Yatzy, {C::Yatzy, C::Ones, C::Fives}),
         {2, 3, 4, 6, 6},
         C::Yatzy,
         0},
        {"American bot never scores pairs",
         Y::Yahtzee,
         OnlyOpen(Y::Yahtzee, {C::FullHouse}),
         {2, 3, 4, 6, 6},
         C::FullHouse,
         0},
        {"American four of a kind sums",
         Y::Yahtzee,
         OnlyOpen(Y::Yahtzee, {C::FourOfAKind, C::Chance}),
         {3, 3, 3, 3, 6},
         C::FourOfAKind,
         18},
    };
    for (const Case& c : cases) {
        const Decision d = Decide(c.type, c.sheet, c.dice, 0);
        EXPECT_EQ(d.Type, ResultType::Pick) << c.name;
        EXPECT_EQ(d.Category, c.category) << c.name;
        EXPECT_EQ(d.Value, c.value) << c.name;
    }
}

TEST(YatzyBotTest, OnlyChanceOpenPicksWithoutRerolling) {
    const Decision d =
        Decide(YatzyType::Yatzy, OnlyOpen(YatzyType::Yatzy, {C::Chance}), {1, 2, 2, 5, 6}, 2);
    EXPECT_EQ(d.Type, ResultType::Pick);
    EXPECT_EQ(d.Category, C::Chance);
}

TEST(YatzyBotTest, NoOpenCategoryGivesUndefined) {
    const Decision d = Decide(YatzyType::Yatzy, OnlyOpen(YatzyType::Yatzy, {}), {1, 2, 3, 4, 6}, 0);
    EXPECT_EQ(d.Category, C::Undefined);
    EXPECT_EQ(d.Value, 0);
}

// A cup read before its first roll shows faces of 0, which no hand table holds.
TEST(YatzyBotTest, UnrolledCupPicksWithoutSearching) {
    const Decision d = Decide(YatzyType::Yatzy, ScoreSheet(YatzyType::Yatzy), {0, 0, 0, 0, 0}, 2);
    EXPECT_EQ(d.Type, ResultType::Pick);
    EXPECT_EQ(d.Category, C::Chance);
    EXPECT_EQ(d.Value, 0);
}

TEST(YatzyBotTest, DieResultTiesFollowThePriorityOrder) {
    YatzyBot bot(YatzyType::Yahtzee);
    const ScoreSheet sheet = OnlyOpen(YatzyType::Yahtzee, {C::ThreeOfAKind, C::FourOfAKind});
    const Result& r = bot.DieResult(sheet, {3, 3, 3, 3, 6});
    EXPECT_EQ(r.Category, C::FourOfAKind);
    EXPECT_EQ(r.Value, 18);
}

TEST(YatzyBotTest, DigitBonusNeedsReachAndThreeOfTheFace) {
    YatzyBot yatzy(YatzyType::Yatzy);
    YatzyBot yahtzee(YatzyType::Yahtzee);
    Keep hand = Keep::CreateTempKeep();
    const ScoreSheet open(YatzyType::Yatzy);
    struct Case {
        std::array<int32_t, 5> dice;
        int32_t face, yatzy, yahtzee;
    };
    for (const Case& c : {Case{{6, 6, 6, 6, 6}, 6, 3, 2}, Case{{6, 6, 6, 1, 2}, 6, 2, 1},
                          Case{{3, 3, 3, 1, 2}, 3, 1, 0}, Case{{2, 2, 2, 1, 5}, 2, 0, 0},
                          Case{{6, 6, 1, 2, 3}, 6, 0, 0}}) {
        hand.Set(c.dice);
        EXPECT_EQ(yatzy.DigitBonusValue(open, hand, c.face), c.yatzy);
        EXPECT_EQ(yahtzee.DigitBonusValue(open, hand, c.face), c.yahtzee);
    }
    hand.Set({6, 6, 6, 6, 6});
    // 1 + 2 + 3 recorded, fours to sixes open: 6 + 24 + 30 + 36 = 96, still reachable.
    EXPECT_EQ(
        yatzy.DigitBonusValue(
            SheetWith(YatzyType::Yatzy, {{C::Ones, 1}, {C::Twos, 2}, {C::Threes, 3}}), hand, 6),
        3);
    // Sixes scratched: 6 + 12 + 18 + 24 + 30 + 0 = 90; with fives and fours low too it is not.
    EXPECT_EQ(
        yatzy.DigitBonusValue(
            SheetWith(YatzyType::Yatzy, {{C::Sixes, 0}, {C::Fives, 5}, {C::Fours, 4}}), hand, 6),
        0);
}

// The real bot against the rules written out literally, on random sheets and dice.
TEST(YatzyBotTest, AgreesWithTheLiteralRulesEverywhere) {
    Random random(20261223);
    for (YatzyType type : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
        YatzyBot bot(type);
        Testing::ReferenceBot reference(type);
        for (int round = 0; round < 1500; ++round) {
            ScoreSheet sheet(type);
            const int32_t density = random.Range(0, 100);
            for (C c : CategoriesOf(type)) {
                if (random.Range(0, 100) < density) {
                    // Upper values as a player might have them; lower ones anything plausible.
                    const int32_t face = static_cast<int32_t>(c);
                    sheet.RecordScore(
                        c, IsUpperSection(c) ? face * random.Range(0, 6) : random.Range(0, 30));
                }
            }
            if (sheet.IsCompleted()) {
                continue;
            }
            std::array<int32_t, 5> dice{};
            for (int32_t& d : dice) {
                d = random.Range(1, 7);
            }
            TestCup cup(dice, random.Range(0, 3));
            const Decision expected = reference.Decide(sheet, cup.cup);
            const Decision actual = Decision::Of(bot.Decide(sheet, cup.cup));
            ASSERT_EQ(actual.Type, expected.Type) << "round " << round;
            ASSERT_EQ(actual.Category, expected.Category) << "round " << round;
            ASSERT_EQ(actual.Value, expected.Value) << "round " << round;
            ASSERT_EQ(actual.Hold, expected.Hold) << "round " << round;
        }
    }
}

// Every distinct cup (every shape of repeated faces) in a shuffled order, on sheets that open
// and close the bonus, the pairs and the stop categories.
TEST(YatzyBotTest, AgreesWithTheLiteralRulesOnEveryCup) {
    Random random(7);
    for (YatzyType type : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
        YatzyBot bot(type);
        Testing::ReferenceBot reference(type);
        const ScoreSheet sheets[] = {
            ScoreSheet(type),
            SheetWith(type, {{C::Yatzy, 0}, {C::Sixes, 12}, {C::Fives, 5}, {C::FullHouse, 25}}),
            SheetWith(type, {{C::Ones, 3},
                             {C::Twos, 6},
                             {C::Threes, 9},
                             {C::LargeStraight, 0},
                             {C::SmallStraight, 0},
                             {C::Chance, 20}}),
        };
        std::array<int32_t, 5> dice{};
        for (dice[0] = 1; dice[0] <= 6; ++dice[0])
            for (dice[1] = dice[0]; dice[1] <= 6; ++dice[1])
                for (dice[2] = dice[1]; dice[2] <= 6; ++dice[2])
                    for (dice[3] = dice[2]; dice[3] <= 6; ++dice[3])
                        for (dice[4] = dice[3]; dice[4] <= 6; ++dice[4]) {
                            std::array<int32_t, 5> cupOrder = dice;
                            for (size_t i = 4; i > 0; --i) {
                                std::swap(cupOrder[i], cupOrder[static_cast<size_t>(random.Range(
                                                           0, static_cast<int32_t>(i) + 1))]);
                            }
                            for (const ScoreSheet& sheet : sheets) {
                                TestCup cup(cupOrder, 1);
                                const Decision expected = reference.Decide(sheet, cup.cup);
                                ASSERT_EQ(Decision::Of(bot.Decide(sheet, cup.cup)), expected)
                                    << cupOrder[0] << cupOrder[1] << cupOrder[2] << cupOrder[3]
                                    << cupOrder[4];
                            }
                        }
    }
}

}  // namespace
}  // namespace Tesk
