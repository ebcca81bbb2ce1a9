#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/dice/DiceRoller.h"
#include "core/dice/SteerTargets.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "core/score/Keep.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"
#include "support/DiceHelpers.h"
#include "support/LogCapture.h"

namespace Tesk {
namespace {

using Save::Difficulty;
using Save::PlayMode;
using Testing::TestCup;
using Values = DiceRoller::Values;
using Candidates = std::vector<std::vector<int32_t>>;

// A cup showing `faces` with the dice at `locked` positions held.
struct HeldCup : TestCup {
    explicit HeldCup(const Values& faces, std::initializer_list<int> locked = {}) : TestCup(faces) {
        for (int i : locked) {
            cup.Die[static_cast<size_t>(i)].State = DiceState::Locked;
        }
    }
};

// A sheet with every target recorded except `open`.
ScoreSheet SheetOpenOnly(YatzyType type, std::initializer_list<ScoreCategory> open) {
    ScoreSheet sheet(type);
    for (const SteerTarget& t : kSteerTargets) {
        if (std::find(open.begin(), open.end(), t.Category) == open.end()) {
            sheet.RecordScore(t.Category, 0);
        }
    }
    return sheet;
}

std::array<int32_t, 6> CountsOf(const Values& v) {
    std::array<int32_t, 6> counts{};
    for (int32_t f : v) {
        ++counts[static_cast<size_t>(f - 1)];
    }
    return counts;
}

// The face multiplicities of a hand, largest first: {3, 2} for a full house.
std::vector<int32_t> Shape(const Values& v) {
    std::vector<int32_t> shape;
    for (int32_t n : CountsOf(v)) {
        if (n > 0) {
            shape.push_back(n);
        }
    }
    std::sort(shape.rbegin(), shape.rend());
    return shape;
}

TEST(SteerChanceTest, FollowsModeDifficultyLevelDiceAndSide) {
    struct Case {
        PlayMode mode;
        Difficulty diff;
        bool lucky;
        int32_t level, freeDice;
        bool isBot;
        int32_t a;
    };
    const Case cases[] = {
        // Solo: 11 in 100 at level 1 with five dice, 51 with one; from level 6, 6 and 26.
        {PlayMode::Solo, Difficulty::Hard, false, 1, 5, false, 10},
        {PlayMode::Solo, Difficulty::Hard, false, 1, 1, false, 50},
        {PlayMode::Solo, Difficulty::Normal, false, 6, 5, false, 5},
        {PlayMode::Solo, Difficulty::Normal, false, 6, 1, false, 25},
        {PlayMode::Solo, Difficulty::Normal, true, 1, 5, false, 11},
        {PlayMode::Solo, Difficulty::Normal, true, 60, 2, false, 24},
        // Easy against the computer: the player as in Solo, the opponent 1 in 100.
        {PlayMode::Multi, Difficulty::Easy, false, 1, 5, false, 10},
        {PlayMode::Multi, Difficulty::Easy, false, 50, 1, true, 0},
        // Normal.
        {PlayMode::Multi, Difficulty::Normal, false, 6, 5, false, 5},
        {PlayMode::Multi, Difficulty::Normal, false, 3, 2, false, 11},
        {PlayMode::Multi, Difficulty::Normal, false, 4, 5, true, 0},
        {PlayMode::Multi, Difficulty::Normal, false, 5, 5, true, 3},
        {PlayMode::Multi, Difficulty::Normal, false, 49, 1, true, 7},
        {PlayMode::Multi, Difficulty::Normal, false, 50, 5, true, 8},
        {PlayMode::Multi, Difficulty::Normal, false, 80, 1, true, 8},
        // Hard.
        {PlayMode::Multi, Difficulty::Hard, false, 50, 3, true, 10},
        {PlayMode::Multi, Difficulty::Hard, false, 6, 5, false, 4},
        {PlayMode::Multi, Difficulty::Hard, false, 2, 4, false, 9},
        {PlayMode::Multi, Difficulty::Hard, true, 6, 5, false, 15},
        {PlayMode::Multi, Difficulty::Hard, true, 2, 1, false, 22},
        {PlayMode::Rooms, Difficulty::Hard, false, 10, 2, true, 8},
        // Lucky: the opponent's 7 becomes 3, and the player's Normal value grows with the dice.
        {PlayMode::Multi, Difficulty::Normal, true, 6, 1, true, 3},
        {PlayMode::Multi, Difficulty::Normal, true, 3, 1, true, 0},
        {PlayMode::Multi, Difficulty::Normal, true, 6, 1, false, 16},
        {PlayMode::Multi, Difficulty::Normal, true, 6, 5, false, 20},
        {PlayMode::Multi, Difficulty::Normal, true, 2, 3, false, 21},
    };
    for (const Case& c : cases) {
        const SteerSettings settings{c.mode, c.diff, c.lucky, false};
        EXPECT_EQ(SteerChance(settings, c.level, c.freeDice, c.isBot), c.a)
            << "mode " << static_cast<int>(c.mode) << " diff " << static_cast<int>(c.diff)
            << " lucky " << c.lucky << " level " << c.level << " dice " << c.freeDice
            << (c.isBot ? " opponent" : " player");
    }
}

// The roll is steered exactly when one draw from 0..99 is at most the chance value: checked
// draw by draw against a copy of the random source, for a = 0 (1 in 100) and a = 50.
TEST(HocusPocusTest, SteersExactlyWhenTheDrawIsAtMostTheChance) {
    struct Case {
        SteerSettings settings;
        int32_t level;
        bool isBot;
        std::initializer_list<int> locked;
        int32_t a;
    };
    const Case cases[] = {
        {{PlayMode::Multi, Difficulty::Normal, false, false}, 4, true, {}, 0},
        {{PlayMode::Solo, Difficulty::Easy, false, false}, 1, false, {0, 1, 2, 3}, 50},
    };
    for (const Case& c : cases) {
        Random random(11);
        DiceRoller roller(random);
        const HeldCup cup({2, 2, 5, 6, 1}, c.locked);
        const ScoreSheet sheet(YatzyType::Yatzy);
        int steered = 0;
        for (int i = 0; i < 3000; ++i) {
            Random peek = random;
            const bool expected = c.a >= peek.Range(0, 100);
            const auto values = roller.HocusPocus(cup.cup, 1, sheet, c.level, c.isBot, c.settings);
            ASSERT_EQ(values.has_value(), expected) << "call " << i;
            steered += expected ? 1 : 0;
        }
        EXPECT_NEAR(steered, 3000 * (c.a + 1) / 100, 3000 * (c.a + 1) / 100 / 4 + 15);
    }
}

TEST(HocusPocusTest, NoneWithoutADrawInTheTutorialOrWithEveryDieLocked) {
    Random random(3), untouched(3);
    DiceRoller roller(random);
    const ScoreSheet sheet(YatzyType::Yatzy);
    const SteerSettings tutorial{PlayMode::Solo, Difficulty::Easy, false, true};
    const HeldCup free({1, 2, 3, 4, 5});
    const HeldCup held({1, 2, 3, 4, 5}, {0, 1, 2, 3, 4});
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(roller.HocusPocus(free.cup, 1, sheet, 1, false, tutorial));
        EXPECT_FALSE(roller.HocusPocus(held.cup, 1, sheet, 1, false, SteerSettings{}));
    }
    EXPECT_EQ(random.NextU64(), untouched.NextU64());

    // Without settings given, they are read at each call.
    bool inTutorial = true;
    roller.Settings = [&] {
        return SteerSettings{PlayMode::Solo, Difficulty::Easy, false, inTutorial};
    };
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(roller.HocusPocus(free.cup, 1, sheet, 1, false));
    }
    inTutorial = false;
    int steered = 0;
    for (int i = 0; i < 200; ++i) {
        steered += roller.HocusPocus(free.cup, 1, sheet, 1, false) ? 1 : 0;
    }
    EXPECT_GT(steered, 0);
}

TEST(HocusPocusTest, ReadsTheMatchFromTheStoresRecords) {
    struct NoDice : Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
    };
    const SteerSettings none = DiceRoller::SettingsOf(nullptr);
    EXPECT_EQ(none.Mode, PlayMode::Solo);
    EXPECT_FALSE(none.Lucky);

    MemoryPreferences prefs;
    NoDice dice;
    Save::SaveGame store(prefs, dice);
    store.GameData().PlayModeType = PlayMode::Multi;
    store.GameData().Diff = Difficulty::Hard;
    store.PlayerData().Lucky = true;
    const SteerSettings read = DiceRoller::SettingsOf(&store);
    EXPECT_EQ(read.Mode, PlayMode::Multi);
    EXPECT_EQ(read.Diff, Difficulty::Hard);
    EXPECT_TRUE(read.Lucky);
    EXPECT_FALSE(read.IsTutorial);
}

TEST(HocusPocusTest, NoneWhenNoOpenTargetCanBeCompleted) {
    Random random(5);
    DiceRoller roller(random);
    // Every target recorded: nothing to aim at, whatever the dice.
    const ScoreSheet full = SheetOpenOnly(YatzyType::Yatzy, {});
    const HeldCup free({1, 2, 3, 4, 5});
    const HeldCup oneHeld({1, 2, 3, 4, 5}, {2});
    EXPECT_FALSE(roller.SteeredValues(free.cup, 1, full));
    EXPECT_FALSE(roller.SteeredValues(oneHeld.cup, 1, full));
    // Only Yatzy open but two different faces held.
    const ScoreSheet yatzyOnly = SheetOpenOnly(YatzyType::Yatzy, {ScoreCategory::Yatzy});
    const HeldCup mixed({6, 1, 3, 3, 3}, {0, 1});
    EXPECT_FALSE(roller.SteeredValues(mixed.cup, 1, yatzyOnly));
    EXPECT_TRUE(roller.BestScoreListValues(mixed.cup, 1, yatzyOnly).Empty());
    // A target set other than 1 has no targets.
    EXPECT_FALSE(roller.SteeredValues(free.cup, 2, ScoreSheet(YatzyType::Yatzy)));
    // Pairs stay eligible on an American sheet, which never records them.
    const ScoreSheet american =
        SheetOpenOnly(YatzyType::Yahtzee, {ScoreCategory::OnePair, ScoreCategory::TwoPairs});
    const auto pair = roller.SteeredValues(free.cup, 1, american);
    ASSERT_TRUE(pair);
    EXPECT_GT(ScoreValidator::CheckPairs(CountsOf(*pair), 1), 0);
}

TEST(HocusPocusTest, FirstRollWithOnlyFullHouseOpenGivesAPairAndATripleAnywhere) {
    Random random(9);
    DiceRoller roller(random);
    const ScoreSheet sheet = SheetOpenOnly(YatzyType::Yatzy, {ScoreCategory::FullHouse});
    const HeldCup cup({1, 1, 1, 1, 1});
    // Per position: how often it shows the triple's face and how often the pair's.
    std::array<std::array<int, 2>, 5> faceKind{};
    for (int i = 0; i < 400; ++i) {
        const auto values = roller.SteeredValues(cup.cup, 1, sheet);
        ASSERT_TRUE(values);
        ASSERT_EQ(Shape(*values), (std::vector<int32_t>{3, 2}));
        const auto counts = CountsOf(*values);
        for (size_t p = 0; p < 5; ++p) {
            ++faceKind[p][counts[static_cast<size_t>((*values)[p] - 1)] == 2 ? 1 : 0];
        }
    }
    for (const auto& seen : faceKind) {
        EXPECT_GT(seen[0], 150);  // about 240: the triple's face
        EXPECT_GT(seen[1], 100);  // about 160: the pair's face
    }
}

TEST(HocusPocusTest, GeneratorsDrawTheirHandsUniformly) {
    Random random(21);
    DiceRoller roller(random);
    struct Case {
        const char* name;
        Values (DiceRoller::*generate)();
        std::vector<int32_t> shape;
    };
    const Case cases[] = {
        {"Yatzy", &DiceRoller::RollsForYatzy, {5}},
        {"FourOfAKind", &DiceRoller::RollsForFourOfAKind, {4, 1}},
        {"ThreeOfAKind", &DiceRoller::RollsForThreeOfAKind, {3, 1, 1}},
        {"FullHouse", &DiceRoller::RollsForFullHouse, {3, 2}},
        {"TwoPairs", &DiceRoller::RollsForTwoPairs, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        std::array<int, 6> firstDie{};
        for (int i = 0; i < 1200; ++i) {
            const Values hand = (roller.*c.generate)();
            ASSERT_EQ(Shape(hand), c.shape) << c.name;
            ++firstDie[static_cast<size_t>(hand[0] - 1)];
        }
        for (int n : firstDie) {
            EXPECT_NEAR(n, 200, 60) << c.name;
        }
    }
    // One pair: the three other dice never show the pair's face but may repeat among
    // themselves, so two pairs and full houses occur too, four of a kind never.
    int repeated = 0;
    for (int i = 0; i < 1200; ++i) {
        const std::vector<int32_t> shape = Shape(roller.RollsForOnePairs());
        ASSERT_TRUE(shape == (std::vector<int32_t>{2, 1, 1, 1}) ||
                    shape == (std::vector<int32_t>{2, 2, 1}) ||
                    shape == (std::vector<int32_t>{3, 2}));
        repeated += shape.size() < 4 ? 1 : 0;
    }
    EXPECT_NEAR(repeated, 1200 * 13 / 25, 80);  // all but 5 * 4 * 3 of the 125 draws
    for (const auto straight : {roller.RollsForSmallStraight(1), roller.RollsForLargeStraight(1)}) {
        EXPECT_EQ(Shape(straight), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    }
}

TEST(BestScoreListValuesTest, WithDiceHeldListsEveryCompletingAssignmentInOrder) {
    Random random(1);
    DiceRoller roller(random);
    const ScoreSheet sheet(YatzyType::Yatzy);
    const HeldCup cup({4, 4, 4, 2, 6}, {0, 1, 2});
    const CandidateTable& table = roller.BestScoreListValues(cup.cup, 1, sheet);
    EXPECT_EQ(table.RolledCount(), 2);
    EXPECT_EQ(table.AllValues(ScoreCategory::Yatzy), (Candidates{{4, 4}}));
    EXPECT_EQ(table.AllValues(ScoreCategory::FullHouse),
              (Candidates{{1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}}));
    EXPECT_EQ(table.AllValues(ScoreCategory::TwoPairs),
              (Candidates{{1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}}));
    EXPECT_EQ(table.AllValues(ScoreCategory::FourOfAKind), (Candidates{{1, 4},
                                                                       {2, 4},
                                                                       {3, 4},
                                                                       {4, 1},
                                                                       {4, 2},
                                                                       {4, 3},
                                                                       {4, 4},
                                                                       {4, 5},
                                                                       {4, 6},
                                                                       {5, 4},
                                                                       {6, 4}}));
    EXPECT_EQ(table.Values(ScoreCategory::FourOfAKind, 3), (std::vector<int32_t>{4, 1}));
    EXPECT_TRUE(table.Values(ScoreCategory::FourOfAKind, 11).empty());
    EXPECT_EQ(table.Count(ScoreCategory::ThreeOfAKind), 36u);
    EXPECT_EQ(table.Count(ScoreCategory::OnePair), 36u);
    EXPECT_FALSE(table.Has(ScoreCategory::SmallStraight));
    EXPECT_FALSE(table.Has(ScoreCategory::LargeStraight));
    EXPECT_FALSE(table.Has(ScoreCategory::Chance));

    // Recorded categories get no entry.
    ScoreSheet noYatzy(YatzyType::Yatzy);
    noYatzy.RecordScore(ScoreCategory::Yatzy, 0);
    EXPECT_FALSE(roller.BestScoreListValues(cup.cup, 1, noYatzy).Has(ScoreCategory::Yatzy));
}

TEST(BestScoreListValuesTest, JudgesHeldDiceByTheSheetsVariant) {
    Random random(1);
    DiceRoller roller(random);
    // 3-4-5 held in the middle, the first and last dice rolled.
    const HeldCup cup({1, 3, 4, 5, 1}, {1, 2, 3});
    struct Case {
        YatzyType type;
        ScoreCategory category;
        Candidates expected;
    };
    const Case cases[] = {
        {YatzyType::Yatzy, ScoreCategory::SmallStraight, {{1, 2}, {2, 1}}},
        {YatzyType::Yatzy, ScoreCategory::LargeStraight, {{2, 6}, {6, 2}}},
        {YatzyType::Yahtzee, ScoreCategory::LargeStraight, {{1, 2}, {2, 1}, {2, 6}, {6, 2}}},
        {YatzyType::Yahtzee, ScoreCategory::FullHouse, {}},
    };
    for (const Case& c : cases) {
        const CandidateTable& table = roller.BestScoreListValues(cup.cup, 1, ScoreSheet(c.type));
        EXPECT_EQ(table.AllValues(c.category), c.expected)
            << VariantName(c.type) << " " << CategoryName(c.category);
    }
    // The American small straight: any 1-2-3-4, 2-3-4-5 or 3-4-5-6 with the held 3-4-5.
    const CandidateTable& american =
        roller.BestScoreListValues(cup.cup, 1, ScoreSheet(YatzyType::Yahtzee));
    EXPECT_EQ(american.Count(ScoreCategory::SmallStraight), 20u);
}

// The table search against a literal reading of the rules: every assignment built as a cup and
// checked through the validator, on random positions and sheets of both variants.
TEST(BestScoreListValuesTest, MatchesALiteralSearchOnRandomPositions) {
    Random random(77), positions(78);
    DiceRoller roller(random);
    for (int round = 0; round < 300; ++round) {
        const auto type = round % 2 == 0 ? YatzyType::Yatzy : YatzyType::Yahtzee;
        ScoreSheet sheet(type);
        for (const SteerTarget& t : kSteerTargets) {
            if (BelongsTo(t.Category, type) && positions.Range(0, 3) == 0) {
                sheet.RecordScore(t.Category, 0);
            }
        }
        Values faces{};
        for (int32_t& f : faces) {
            f = positions.Range(1, 7);
        }
        TestCup cup(faces);
        std::vector<size_t> rolled;
        const int32_t held = positions.Range(1, 31);  // never all five rolled, never none
        for (size_t i = 0; i < 5; ++i) {
            if ((held & (1 << i)) != 0) {
                cup.cup.Die[i].State = DiceState::Locked;
            } else {
                rolled.push_back(i);
            }
        }
        std::map<ScoreCategory, Candidates> expected;
        int32_t assignments = 1;
        for (size_t i = 0; i < rolled.size(); ++i) {
            assignments *= 6;
        }
        for (int32_t a = 0; a < assignments; ++a) {
            TestCup trial(faces);
            std::vector<int32_t> values(rolled.size());
            for (size_t j = rolled.size(), rest = static_cast<size_t>(a); j-- > 0; rest /= 6) {
                values[j] = static_cast<int32_t>(rest % 6) + 1;
                trial.cup.Die[rolled[j]].Digit = values[j];
            }
            const Keep hand = Keep::Create(trial.cup);
            const ScoreValidator::Counts& n = hand.Counts;
            const int32_t sum = hand.SumOfAllDice();
            const std::pair<ScoreCategory, int32_t> checks[] = {
                {ScoreCategory::OnePair, ScoreValidator::CheckPairs(n, 1)},
                {ScoreCategory::TwoPairs, ScoreValidator::CheckPairs(n, 2)},
                {ScoreCategory::ThreeOfAKind, ScoreValidator::CheckOfAKind(n, 3, sum, type)},
                {ScoreCategory::FourOfAKind, ScoreValidator::CheckOfAKind(n, 4, sum, type)},
                {ScoreCategory::FullHouse, ScoreValidator::CheckFullHouse(n, type)},
                {ScoreCategory::LargeStraight, ScoreValidator::CheckLargeStraight(n, type)},
                {ScoreCategory::SmallStraight, ScoreValidator::CheckSmallStraight(n, type)},
                {ScoreCategory::Yatzy, ScoreValidator::CheckYatzy(n)},
            };
            for (const auto& [category, score] : checks) {
                if (score > 0 && !sheet.IsScoreRecorded(category)) {
                    expected[category].push_back(values);
                }
            }
        }
        const CandidateTable& table = roller.BestScoreListValues(cup.cup, 1, sheet);
        for (const SteerTarget& t : kSteerTargets) {
            ASSERT_EQ(table.AllValues(t.Category), expected[t.Category])
                << "round " << round << " " << CategoryName(t.Category);
        }
    }
}

TEST(HocusPocusTest, KeepsHeldDiceAndDrawsTargetsByTheirTickets) {
    Random random(31);
    DiceRoller roller(random);
    // 4-4-4 held with Yatzy (2 tickets) and FullHouse (4 tickets) open: Yatzy in 1 of 3.
    const ScoreSheet sheet =
        SheetOpenOnly(YatzyType::Yatzy, {ScoreCategory::Yatzy, ScoreCategory::FullHouse});
    const HeldCup cup({3, 4, 4, 1, 4}, {1, 2, 4});
    int yatzies = 0;
    std::map<int32_t, int> pairFaces;
    for (int i = 0; i < 3000; ++i) {
        const auto values = roller.SteeredValues(cup.cup, 1, sheet);
        ASSERT_TRUE(values);
        ASSERT_EQ((*values)[1], 4);
        ASSERT_EQ((*values)[2], 4);
        ASSERT_EQ((*values)[4], 4);
        ASSERT_EQ((*values)[0], (*values)[3]);  // both complete only with a matching pair
        if ((*values)[0] == 4) {
            ++yatzies;
        } else {
            ++pairFaces[(*values)[0]];
        }
    }
    EXPECT_NEAR(yatzies, 1000, 90);
    EXPECT_EQ(pairFaces.size(), 5u);
    for (const auto& [face, n] : pairFaces) {
        EXPECT_NEAR(n, 400, 80) << face;
    }

    // The same seed gives the same rolls.
    Random again(31);
    DiceRoller twin(again);
    Random first(31);
    DiceRoller original(first);
    for (int i = 0; i < 200; ++i) {
        const HeldCup position({1 + i % 6, 2, 3, 4, 5}, {i % 5});
        ASSERT_EQ(original.SteeredValues(position.cup, 1, ScoreSheet(YatzyType::Yahtzee)),
                  twin.SteeredValues(position.cup, 1, ScoreSheet(YatzyType::Yahtzee)));
    }
}

}  // namespace
}  // namespace Tesk
