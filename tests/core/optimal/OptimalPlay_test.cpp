#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreSheet.h"
#include "support/ReferenceOptimal.h"
#include "support/TempDir.h"

namespace {

using Tesk::OptimalAdvisor;
using Tesk::OptimalRules;
using Tesk::OptimalState;
using Tesk::OptimalTable;
using Tesk::ScoreCategory;
using Tesk::ScoreSheet;
using Tesk::YatzyType;
using Dice = std::array<int32_t, 5>;

// Only the last two turns: the states with all but two categories recorded are all the
// positions below need.
const OptimalTable& EndTable(YatzyType type, OptimalRules rules) {
    static std::map<std::pair<YatzyType, OptimalRules>, OptimalTable> tables;
    auto found = tables.find({type, rules});
    if (found == tables.end()) {
        const auto slots = static_cast<int32_t>(Tesk::CategoriesOf(type).size());
        found =
            tables.emplace(std::pair{type, rules}, OptimalTable::Solve(type, rules, 2, slots - 2))
                .first;
    }
    return found->second;
}

struct Position {
    const char* name;
    const char* what;
    YatzyType type;
    OptimalRules rules;
    std::vector<std::pair<ScoreCategory, int32_t>> recorded;
};

ScoreSheet SheetOf(const Position& p) {
    ScoreSheet sheet(p.type);
    for (auto [c, v] : p.recorded) {
        sheet.RecordScore(c, v);
    }
    return sheet;
}

// Everything but the open categories, recorded with values some dice score.
std::vector<std::pair<ScoreCategory, int32_t>> AllBut(YatzyType type,
                                                      std::vector<ScoreCategory> open,
                                                      std::map<ScoreCategory, int32_t> values) {
    std::vector<std::pair<ScoreCategory, int32_t>> recorded;
    for (ScoreCategory c : Tesk::CategoriesOf(type)) {
        if (std::find(open.begin(), open.end(), c) != open.end()) {
            continue;
        }
        const auto v = values.find(c);
        recorded.emplace_back(c, v != values.end() ? v->second : 0);
    }
    return recorded;
}

const std::vector<Position>& Positions() {
    using C = ScoreCategory;
    static const std::vector<Position> positions = {
        {"YatzySixesForTheBonus", "yatzy: sixes to reach the bonus, and the Yatzy",
         YatzyType::Yatzy, OptimalRules::Game,
         AllBut(YatzyType::Yatzy, {C::Sixes, C::Yatzy},
                {{C::Ones, 3},
                 {C::Twos, 6},
                 {C::Threes, 9},
                 {C::Fours, 12},
                 {C::Fives, 15},
                 {C::Chance, 22}})},
        {"YatzyScratchedYatzyBonus", "yatzy: a scratched Yatzy pays 25 for five of a kind",
         YatzyType::Yatzy, OptimalRules::Game,
         AllBut(YatzyType::Yatzy, {C::FullHouse, C::TwoPairs}, {{C::Sixes, 24}})},
        {"YahtzeeBonusAfterFifty", "yahtzee: the game's bonus after a 50", YatzyType::Yahtzee,
         OptimalRules::Game,
         AllBut(YatzyType::Yahtzee, {C::Fours, C::SmallStraight},
                {{C::Yatzy, 50}, {C::Fives, 20}, {C::Sixes, 30}})},
        {"StandardJoker", "standard: the joker in the full house and the straight",
         YatzyType::Yahtzee, OptimalRules::Standard,
         AllBut(YatzyType::Yahtzee, {C::FullHouse, C::LargeStraight},
                {{C::Yatzy, 50}, {C::Sixes, 18}, {C::Threes, 12}})},
        {"StandardScratchedYahtzee", "standard: a scratched Yahtzee, no bonus but the joker",
         YatzyType::Yahtzee, OptimalRules::Standard,
         AllBut(YatzyType::Yahtzee, {C::Ones, C::SmallStraight}, {{C::Fives, 25}})},
        {"StandardYahtzeeOpen", "standard: the Yahtzee still open", YatzyType::Yahtzee,
         OptimalRules::Standard,
         AllBut(YatzyType::Yahtzee, {C::Threes, C::Yatzy}, {{C::Sixes, 24}, {C::Fives, 20}})},
    };
    return positions;
}

double Base(const ScoreSheet& sheet) {
    return sheet.UpperSectionTotal() + sheet.UpperSectionBonus() + sheet.LowerSectionTotal();
}

class OptimalEndgame : public testing::TestWithParam<size_t> {};

// Every choice the solver values, against the literal search of the last two turns; one test
// per position, so that they run side by side.
TEST_P(OptimalEndgame, MatchesALiteralSearch) {
    const std::vector<std::pair<Dice, int32_t>> rolls = {
        {{6, 6, 6, 6, 6}, 0}, {{3, 3, 3, 3, 3}, 1}, {{2, 3, 4, 5, 5}, 1}, {{1, 1, 3, 6, 4}, 2}};
    const Position& p = Positions()[GetParam()];
    SCOPED_TRACE(p.what);
    const ScoreSheet sheet = SheetOf(p);
    Tesk::Testing::ReferenceOptimal reference(p.rules);
    const OptimalTable& table = EndTable(p.type, p.rules);
    OptimalAdvisor advisor(table);
    const OptimalState state = OptimalState::Of(sheet);
    ASSERT_TRUE(table.Reachable(state));
    advisor.BeginTurn(state);
    EXPECT_NEAR(Base(sheet) + table.Value(state), reference.TurnStart(sheet), 1e-3);
    EXPECT_NEAR(advisor.TurnValue(), table.Value(state), 1e-3);
    for (const auto& [dice, rollsLeft] : rolls) {
        SCOPED_TRACE(testing::Message() << dice[0] << dice[1] << dice[2] << dice[3] << dice[4]
                                        << " with " << rollsLeft << " rolls left");
        const auto actions = advisor.Actions(dice, rollsLeft);
        ASSERT_FALSE(actions.empty());
        double previous = actions.front().Value;
        for (const Tesk::OptimalAction& a : actions) {
            EXPECT_LE(a.Value, previous);
            previous = a.Value;
            const double expected = a.IsHold()
                                        ? reference.Hold(sheet, dice, a.Hold, rollsLeft)
                                        : reference.Record(sheet, dice, a.Category).value_or(-1);
            EXPECT_NEAR(Base(sheet) + a.Value, expected, 1e-3)
                << (a.IsHold() ? "hold " + std::to_string(a.Hold)
                               : std::string(Tesk::CategoryName(a.Category)));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, OptimalEndgame, testing::Range<size_t>(0, Positions().size()),
                         [](const testing::TestParamInfo<size_t>& param) {
                             return std::string(Positions()[param.param].name);
                         });

TEST(OptimalPlay, ActionsListEachDistinctHoldOnceAndOnlyOpenCategories) {
    const Position& p = Positions()[1];
    const ScoreSheet sheet = SheetOf(p);
    OptimalAdvisor advisor(EndTable(p.type, p.rules));
    advisor.BeginTurn(OptimalState::Of(sheet));
    // 2 2 5 5 5 holds 3 * 4 multisets of its dice; all but the whole hand are rolls.
    const auto withRolls = advisor.Actions({2, 5, 2, 5, 5}, 1);
    int32_t holds = 0;
    std::vector<ScoreCategory> categories;
    for (const auto& a : withRolls) {
        if (a.IsHold()) {
            ++holds;
        } else {
            categories.push_back(a.Category);
        }
    }
    EXPECT_EQ(holds, 11);
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, (std::vector{ScoreCategory::TwoPairs, ScoreCategory::FullHouse}));
    // No roll left: only the two categories.
    EXPECT_EQ(advisor.Actions({2, 5, 2, 5, 5}, 0).size(), 2u);
    EXPECT_FALSE(advisor.CategoryValue({2, 5, 2, 5, 5}, ScoreCategory::Chance));
}

TEST(OptimalPlay, ScorableValuesAreThoseSomeDiceScore) {
    struct Case {
        YatzyType type;
        ScoreCategory category;
        int32_t value;
        bool scorable;
    };
    const Case cases[] = {
        {YatzyType::Yatzy, ScoreCategory::Ones, 5, true},
        {YatzyType::Yatzy, ScoreCategory::Ones, 6, false},
        {YatzyType::Yatzy, ScoreCategory::Sixes, 0, true},
        {YatzyType::Yatzy, ScoreCategory::FullHouse, 28, true},
        {YatzyType::Yatzy, ScoreCategory::FullHouse, 29, false},
        {YatzyType::Yahtzee, ScoreCategory::FullHouse, 28, false},
        {YatzyType::Yahtzee, ScoreCategory::FullHouse, 25, true},
        {YatzyType::Yahtzee, ScoreCategory::OnePair, 2, false},
        {YatzyType::Yatzy, ScoreCategory::Chance, 4, false},
        {YatzyType::Yatzy, ScoreCategory::Yatzy, 50, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tesk::IsScorable(c.type, c.category, c.value), c.scorable)
            << Tesk::CategoryName(c.category) << " " << c.value;
    }
}

TEST(OptimalPlay, StateOfASheetCapsTheUpperSumAndReadsTheYatzyEntry) {
    ScoreSheet sheet(YatzyType::Yahtzee);
    sheet.RecordScore(ScoreCategory::Sixes, 30);
    sheet.RecordScore(ScoreCategory::Fives, 25);
    sheet.RecordScore(ScoreCategory::Fours, 20);
    sheet.RecordScore(ScoreCategory::Yatzy, 50);
    const OptimalState s = OptimalState::Of(sheet);
    EXPECT_EQ(s.Upper, 63);
    EXPECT_TRUE(s.YatzyScored);
    EXPECT_TRUE(s.IsRecorded(ScoreCategory::Fives));
    EXPECT_FALSE(s.IsRecorded(ScoreCategory::Ones));
    // 30 + 25 + 20 from three upper entries is reachable; 1 from Fives and Sixes is not.
    const OptimalTable& table = EndTable(YatzyType::Yahtzee, OptimalRules::Game);
    EXPECT_TRUE(table.Reachable(s));
    OptimalState odd;
    odd.Recorded = 1u << 5 | 1u << 6;
    odd.Upper = 1;
    EXPECT_FALSE(table.Reachable(odd));
}

TEST(OptimalPlay, SavedTableLoadsBackAndDamageIsRefused) {
    Tesk::Testing::TempDir dir;
    const OptimalTable& table = EndTable(YatzyType::Yahtzee, OptimalRules::Standard);
    const auto path = dir.Path / OptimalTable::FileName(YatzyType::Yahtzee, OptimalRules::Standard);
    ASSERT_TRUE(table.Save(path));
    const auto loaded = OptimalTable::Load(path, YatzyType::Yahtzee, OptimalRules::Standard);
    ASSERT_TRUE(loaded) << loaded.Error();
    const ScoreSheet sheet = SheetOf(Positions()[3]);
    EXPECT_EQ(loaded.Value().Value(OptimalState::Of(sheet)), table.Value(OptimalState::Of(sheet)));

    // Another rule setting's table is not this one.
    const auto other = OptimalTable::Load(path, YatzyType::Yahtzee, OptimalRules::Game);
    ASSERT_FALSE(other);
    EXPECT_NE(other.Error().find("other rules"), std::string::npos) << other.Error();

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto writeAndLoad = [&](const std::string& content) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        return OptimalTable::Load(path, YatzyType::Yahtzee, OptimalRules::Standard);
    };
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
    const std::pair<const char*, std::string> damages[] = {
        {"checksum", flipped},
        {"wrong size", bytes.substr(0, bytes.size() - 4)},
        {"not a table", "hello"},
    };
    for (const auto& [why, content] : damages) {
        const auto refused = writeAndLoad(content);
        ASSERT_FALSE(refused) << why;
        EXPECT_NE(refused.Error().find(why), std::string::npos) << refused.Error();
    }
    EXPECT_FALSE(
        OptimalTable::Load(dir.Path / "none.bin", YatzyType::Yahtzee, OptimalRules::Standard));
}

// A cached table is read, not solved again: the partial one comes back as it was saved.
TEST(OptimalPlay, LoadOrSolveReadsTheCacheOnAWorkerThread) {
    Tesk::Testing::TempDir dir;
    const OptimalTable& table = EndTable(YatzyType::Yatzy, OptimalRules::Game);
    ASSERT_TRUE(
        table.Save(dir.Path / OptimalTable::FileName(YatzyType::Yatzy, OptimalRules::Game)));
    auto pending = OptimalTable::LoadOrSolveAsync(dir.Path, YatzyType::Yatzy, OptimalRules::Game);
    const auto loaded = pending.get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ExpectedScore(), 0.0);
    const ScoreSheet sheet = SheetOf(Positions()[0]);
    EXPECT_EQ(loaded->Value(OptimalState::Of(sheet)), table.Value(OptimalState::Of(sheet)));
    bool solved = true;
    (void)OptimalTable::LoadOrSolve(dir.Path, YatzyType::Yatzy, OptimalRules::Game, &solved);
    EXPECT_FALSE(solved);
}

}  // namespace
