// The coach's arithmetic on positions whose answers follow by hand from the dice's chances.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/optimal/Coach.h"
#include "core/score/ScoreSheet.h"

namespace {

using Tesk::Coach;
using Tesk::CoachChoice;
using Tesk::CoachLedger;
using Tesk::OptimalRules;
using Tesk::OptimalTable;
using Tesk::ScoreCategory;
using Tesk::ScoreSheet;
using Tesk::YatzyType;
using Dice = std::array<int32_t, 5>;

// The last two turns are all these positions reach.
const OptimalTable& EndTable(YatzyType type) {
    static std::map<YatzyType, OptimalTable> tables;
    auto found = tables.find(type);
    if (found == tables.end()) {
        const auto slots = static_cast<int32_t>(Tesk::CategoriesOf(type).size());
        found =
            tables.emplace(type, OptimalTable::Solve(type, OptimalRules::Game, 2, slots - 2)).first;
    }
    return found->second;
}

// A sheet with every category but `open` scratched: no bonus is within reach.
ScoreSheet OnlyOpen(YatzyType type, ScoreCategory open) {
    ScoreSheet sheet(type);
    for (ScoreCategory c : Tesk::CategoriesOf(type)) {
        if (c != open) {
            sheet.RecordScore(c, 0);
        }
    }
    return sheet;
}

constexpr uint32_t kNone = 0;
constexpr ScoreCategory kHold = ScoreCategory::Undefined;

struct Case {
    const char* name;
    YatzyType type;
    ScoreCategory open;
    Dice dice;
    int32_t rollsLeft;
    // The choice: a hold (category kHold) or a category.
    uint32_t hold;
    ScoreCategory category;
    double loss;
    // The best choice of the position.
    uint32_t bestHold;
    ScoreCategory bestCategory;
};

// Only the five of a kind open, 6 6 6 6 1: keeping k sixes of four needs 5 - k more.
// Only the chance open, 1 1 2 2 3: a rerolled die is worth 3.5, and with the Yatzy entry
// scratched a five of a kind still pays its 25 bonus (five fresh dice: 6/6⁵; two ones kept:
// 1/6³).
const Case kCases[] = {
    {"FourSixesKeptIsBest",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     1,
     0b01111,
     kHold,
     0.0,
     0b01111,
     kHold},
    // 50 × (1/6 − 1/6⁴): the lone 1 needs four more ones.
    {"KeepingTheOddDie",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     1,
     0b10000,
     kHold,
     50.0 * (1.0 / 6 - 1.0 / 1296),
     0b01111,
     kHold},
    // 50 × (1/6 − 1/36).
    {"ThreeSixesOfFour",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     1,
     0b00111,
     kHold,
     50.0 * (1.0 / 6 - 1.0 / 36),
     0b01111,
     kHold},
    // Two rolls: 50 × (11/36 − 121/1296).
    {"ThreeSixesOfFourTwoRolls",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     2,
     0b00111,
     kHold,
     50.0 * 275 / 1296,
     0b01111,
     kHold},
    // Stopping early: the scratch is worth nothing, the roll 50/6.
    {"ScratchWithARollLeft",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     1,
     kNone,
     ScoreCategory::Yatzy,
     50.0 / 6,
     0b01111,
     kHold},
    {"NoRollsLeftOnlyChoice",
     YatzyType::Yahtzee,
     ScoreCategory::Yatzy,
     {6, 6, 6, 6, 1},
     0,
     kNone,
     ScoreCategory::Yatzy,
     0.0,
     kNone,
     ScoreCategory::Yatzy},
    {"RerollAllIsBest",
     YatzyType::Yatzy,
     ScoreCategory::Chance,
     {1, 1, 2, 2, 3},
     1,
     kNone,
     kHold,
     0.0,
     kNone,
     kHold},
    {"KeepingTheThree",
     YatzyType::Yatzy,
     ScoreCategory::Chance,
     {1, 1, 2, 2, 3},
     1,
     0b10000,
     kHold,
     0.5,
     kNone,
     kHold},
    {"KeepingTheOnes",
     YatzyType::Yatzy,
     ScoreCategory::Chance,
     {1, 1, 2, 2, 3},
     1,
     0b00011,
     kHold,
     5.0 + 25.0 / 1296 - 25.0 / 216,
     kNone,
     kHold},
    {"ChanceNowAt9",
     YatzyType::Yatzy,
     ScoreCategory::Chance,
     {1, 1, 2, 2, 3},
     1,
     kNone,
     ScoreCategory::Chance,
     8.5 + 25.0 / 1296,
     kNone,
     kHold},
};

class CoachPositions : public testing::TestWithParam<Case> {};

TEST_P(CoachPositions, LossAndBestMove) {
    const Case& c = GetParam();
    const ScoreSheet sheet = OnlyOpen(c.type, c.open);
    const CoachChoice choice =
        c.category == kHold ? CoachChoice::HoldOf(sheet, c.dice, c.rollsLeft, c.hold)
                            : CoachChoice::CategoryOf(sheet, c.dice, c.rollsLeft, c.category);
    Coach coach(EndTable(c.type));
    const auto verdict = coach.Judge(choice);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_NEAR(verdict->Loss, c.loss, 1e-4);
    EXPECT_EQ(verdict->WasBest(), c.loss < 0.05);
    EXPECT_NEAR(verdict->Best.Value - verdict->Chosen, verdict->Loss, 1e-9);
    EXPECT_EQ(verdict->Best.Category, c.bestCategory);
    if (c.bestCategory == kHold) {
        EXPECT_EQ(verdict->Best.Hold, c.bestHold);
    }
}

std::string NameOf(const testing::TestParamInfo<Case>& c) {
    return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Hand, CoachPositions, testing::ValuesIn(kCases), NameOf);

TEST(Coach, RefusesChoicesThePositionDoesNotAllow) {
    const ScoreSheet sheet = OnlyOpen(YatzyType::Yahtzee, ScoreCategory::Yatzy);
    Coach coach(EndTable(YatzyType::Yahtzee));
    const Dice dice{6, 6, 6, 6, 1};
    EXPECT_FALSE(coach.Judge(CoachChoice::HoldOf(sheet, dice, 0, 0b00001)));
    EXPECT_FALSE(coach.Judge(CoachChoice::HoldOf(sheet, dice, 1, 0b11111)));
    EXPECT_FALSE(coach.Judge(CoachChoice::CategoryOf(sheet, dice, 0, ScoreCategory::Chance)));
    EXPECT_FALSE(
        coach.Judge(CoachChoice::CategoryOf(sheet, {6, 6, 6, 6, 0}, 0, ScoreCategory::Yatzy)));
}

// Choices made before the table arrives are judged when it does; the total is their sum and
// a refused one adds nothing. The coach switches turns between sheets as it goes.
TEST(Coach, LedgerJudgesLateAndSums) {
    const ScoreSheet yatzyOpen = OnlyOpen(YatzyType::Yahtzee, ScoreCategory::Yatzy);
    const ScoreSheet chanceOpen = OnlyOpen(YatzyType::Yahtzee, ScoreCategory::Chance);
    CoachLedger ledger;
    ledger.Add(CoachChoice::HoldOf(yatzyOpen, {6, 6, 6, 6, 1}, 1, 0b00111));
    ledger.Add(CoachChoice::HoldOf(chanceOpen, {1, 1, 2, 2, 3}, 1, 0b10000));
    ledger.Add(CoachChoice::HoldOf(yatzyOpen, {6, 6, 6, 6, 1}, 1, 0b01111));
    ledger.Add(CoachChoice::CategoryOf(yatzyOpen, {6, 6, 6, 6, 1}, 0, ScoreCategory::Chance));
    EXPECT_FALSE(ledger.AllJudged());
    EXPECT_FALSE(ledger.VerdictOf(0));
    Coach coach(EndTable(YatzyType::Yahtzee));
    ledger.JudgePending(coach);
    EXPECT_TRUE(ledger.AllJudged());
    ASSERT_TRUE(ledger.VerdictOf(2));
    EXPECT_TRUE(ledger.VerdictOf(2)->WasBest());
    EXPECT_FALSE(ledger.VerdictOf(3));
    EXPECT_NEAR(ledger.GivenAway(), 50.0 * (1.0 / 6 - 1.0 / 36) + 0.5, 1e-4);
    ledger.Add(CoachChoice::CategoryOf(yatzyOpen, {6, 6, 6, 6, 1}, 1, ScoreCategory::Yatzy));
    ledger.JudgePending(coach);
    EXPECT_NEAR(ledger.GivenAway(), 50.0 * (1.0 / 6 - 1.0 / 36) + 0.5 + 50.0 / 6, 1e-4);
    EXPECT_EQ(coach.ExpectedFromStart(), EndTable(YatzyType::Yahtzee).ExpectedScore());
}

}  // namespace
