#include "core/score/ScoreSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/score/ScoreValidator.h"
#include "support/DiceHelpers.h"

namespace Tesk {
namespace {

using C = ScoreCategory;
using Testing::TestCup;

struct ScoreCase {
    std::array<int32_t, 5> dice;
    YatzyType type;
    std::map<C, int32_t> expected;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << VariantName(c.type);
    for (int32_t d : c.dice) {
        *os << ' ' << d;
    }
}

class CategoryScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(CategoryScoreTest, ScoresEveryListedCategory) {
    const ScoreCase& c = GetParam();
    ScoreSheet sheet(c.type);
    TestCup cup(c.dice);
    for (const auto& [category, value] : c.expected) {
        EXPECT_EQ(sheet.GetCategoryScore(category, cup.cup), value) << CategoryName(category);
    }
}

constexpr YatzyType Y = YatzyType::Yatzy;
constexpr YatzyType A = YatzyType::Yahtzee;

INSTANTIATE_TEST_SUITE_P(
    Rules, CategoryScoreTest,
    ::testing::Values(
        ScoreCase{
            {2, 3, 4, 5, 6}, Y, {{C::LargeStraight, 20}, {C::SmallStraight, 0}, {C::Chance, 20}}},
        ScoreCase{{2, 3, 4, 5, 6}, A, {{C::LargeStraight, 40}, {C::SmallStraight, 30}}},
        ScoreCase{{1, 2, 3, 4, 5}, Y, {{C::SmallStraight, 15}, {C::LargeStraight, 0}}},
        ScoreCase{{5, 4, 3, 2, 1}, A, {{C::SmallStraight, 30}, {C::LargeStraight, 40}}},
        ScoreCase{{1, 2, 3, 4, 6}, A, {{C::SmallStraight, 30}, {C::LargeStraight, 0}}},
        ScoreCase{{3, 4, 5, 6, 6}, A, {{C::SmallStraight, 30}, {C::LargeStraight, 0}}},
        ScoreCase{{1, 2, 3, 4, 6}, Y, {{C::SmallStraight, 0}, {C::LargeStraight, 0}}},
        ScoreCase{{3, 4, 5, 6, 6}, Y, {{C::SmallStraight, 0}, {C::LargeStraight, 0}}},
        ScoreCase{{6, 6, 6, 5, 5},
                  Y,
                  {{C::OnePair, 12},
                   {C::TwoPairs, 22},
                   {C::ThreeOfAKind, 18},
                   {C::FourOfAKind, 0},
                   {C::FullHouse, 28},
                   {C::Chance, 28},
                   {C::Sixes, 18}}},
        ScoreCase{
            {6, 5, 6, 5, 6}, A, {{C::ThreeOfAKind, 28}, {C::FourOfAKind, 0}, {C::FullHouse, 25}}},
        ScoreCase{{4, 4, 4, 4, 4},
                  Y,
                  {{C::Fours, 20},
                   {C::OnePair, 8},
                   {C::TwoPairs, 0},
                   {C::ThreeOfAKind, 12},
                   {C::FourOfAKind, 16},
                   {C::FullHouse, 0},
                   {C::Yatzy, 50}}},
        ScoreCase{{4, 4, 4, 4, 4},
                  A,
                  {{C::ThreeOfAKind, 20}, {C::FourOfAKind, 20}, {C::FullHouse, 0}, {C::Yatzy, 50}}},
        ScoreCase{{5, 5, 5, 5, 2}, Y, {{C::OnePair, 10}, {C::TwoPairs, 0}, {C::FourOfAKind, 20}}},
        ScoreCase{{5, 5, 2, 5, 5}, A, {{C::FourOfAKind, 22}, {C::Yatzy, 0}}},
        ScoreCase{{3, 3, 2, 2, 1}, Y, {{C::OnePair, 6}, {C::TwoPairs, 10}, {C::FullHouse, 0}}},
        ScoreCase{
            {1, 1, 1, 1, 2}, Y, {{C::Ones, 4}, {C::Twos, 2}, {C::Threes, 0}, {C::Undefined, 0}}}),
    [](const ::testing::TestParamInfo<ScoreCase>& p) {
        std::string name(VariantName(p.param.type));
        name += '_';
        for (int32_t d : p.param.dice) {
            name += static_cast<char>('0' + d);
        }
        return name;
    });

TEST(ScoreSheetTest, EveryCategoryPreviewsZeroBeforeTheFirstRoll) {
    ScoreSheet sheet(YatzyType::Yatzy);
    TestCup cup;  // faces are 0 until rolled
    for (ScoreCategory c : CategoriesOf(YatzyType::Yatzy)) {
        EXPECT_EQ(sheet.GetCategoryScore(c, cup.cup), 0) << CategoryName(c);
    }
}

TEST(ScoreSheetTest, RecordingTwiceKeepsTheFirstValue) {
    ScoreSheet sheet(YatzyType::Yatzy);
    EXPECT_TRUE(sheet.RecordScore(C::Chance, 23));
    EXPECT_FALSE(sheet.RecordScore(C::Chance, 30));
    EXPECT_FALSE(sheet.RecordScore(C::Undefined, 5));
    EXPECT_EQ(sheet.GetRecordedScore(C::Chance), 23);
    EXPECT_EQ(sheet.FilledCategoryCount(), 1);
}

TEST(ScoreSheetTest, UpperBonusFromSixtyThreeEvenWithCategoriesOpen) {
    for (auto [type, bonus] :
         {std::pair{YatzyType::Yatzy, 50}, std::pair{YatzyType::Yahtzee, 35}}) {
        ScoreSheet sheet(type);
        sheet.RecordScore(C::Sixes, 30);
        sheet.RecordScore(C::Fives, 25);
        sheet.RecordScore(C::Fours, 4);
        sheet.RecordScore(C::Threes, 3);
        EXPECT_EQ(sheet.UpperSectionTotal(), 62);
        EXPECT_EQ(sheet.UpperSectionBonus(), 0);
        sheet.RecordScore(C::Ones, 1);
        EXPECT_EQ(sheet.UpperSectionTotal(), 63);
        EXPECT_EQ(sheet.UpperSectionBonus(), bonus);
        sheet.RecordScore(C::Yatzy, 50);
        sheet.Bonus = 25;
        EXPECT_EQ(sheet.LowerSectionTotal(), 50);
        EXPECT_EQ(sheet.GrandTotal(), 63 + bonus + 50 + 25);
    }
}

TEST(ScoreSheetTest, CompletionCountsTheVariantsCategories) {
    ScoreSheet yahtzee(YatzyType::Yahtzee);
    for (ScoreCategory c : CategoriesOf(YatzyType::Yahtzee)) {
        EXPECT_FALSE(yahtzee.IsCompleted());
        yahtzee.RecordScore(c, 0);  // scratched categories count as filled
    }
    EXPECT_TRUE(yahtzee.IsCompleted());
    EXPECT_FALSE(yahtzee.IsScoreRecorded(C::OnePair));

    ScoreSheet yatzy(YatzyType::Yatzy);
    for (ScoreCategory c : CategoriesOf(YatzyType::Yahtzee)) {
        yatzy.RecordScore(c, 0);
    }
    EXPECT_FALSE(yatzy.IsCompleted());
    yatzy.RecordScore(C::OnePair, 2);
    yatzy.RecordScore(C::TwoPairs, 6);
    EXPECT_TRUE(yatzy.IsCompleted());
}

// The table is the best each category can score: held to the sheet's own scoring of every
// distinct hand of five dice under the Scandinavian rules.
TEST(ScoreValidatorTest, CategoryMaxScoreIsTheBestOfAllHands) {
    std::array<int32_t, kCategoryCount + 1> best{};
    int32_t hands = 0;
    ScoreSheet sheet(YatzyType::Yatzy);
    TestCup cup;
    std::array<int32_t, 5> d{};
    for (d[0] = 1; d[0] <= 6; ++d[0]) {
        for (d[1] = d[0]; d[1] <= 6; ++d[1]) {
            for (d[2] = d[1]; d[2] <= 6; ++d[2]) {
                for (d[3] = d[2]; d[3] <= 6; ++d[3]) {
                    for (d[4] = d[3]; d[4] <= 6; ++d[4]) {
                        cup.Set(d);
                        ++hands;
                        for (ScoreCategory c : CategoriesOf(YatzyType::Yatzy)) {
                            int32_t& b = best[static_cast<size_t>(c)];
                            b = std::max(b, sheet.GetCategoryScore(c, cup.cup));
                        }
                    }
                }
            }
        }
    }
    ASSERT_EQ(hands, 252);
    for (ScoreCategory c : CategoriesOf(YatzyType::Yatzy)) {
        EXPECT_EQ(ScoreValidator::CategoryMaxScore(c), best[static_cast<size_t>(c)])
            << CategoryName(c);
    }
    EXPECT_EQ(ScoreValidator::CategoryMaxScore(C::Undefined), 0);
    EXPECT_EQ(ScoreValidator::CategoryMaxScore(static_cast<C>(0)), 0);
}

TEST(ScoreCategoryTest, NamesRoundTrip) {
    for (int32_t i = 1; i <= 16; ++i) {
        const auto c = static_cast<C>(i);
        EXPECT_EQ(ParseCategory(CategoryName(c)), c);
    }
    EXPECT_FALSE(ParseCategory("threeofakind").has_value());
    EXPECT_EQ(ParseVariant("YAHTZEE"), YatzyType::Yahtzee);
    EXPECT_FALSE(ParseVariant("poker").has_value());
}

}  // namespace
}  // namespace Tesk
