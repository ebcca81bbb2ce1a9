// The rules screen and the category info tell the player what our scoring does. This file
// reads the shipped English texts and holds every claim they make (numbers, runs, which dice
// a category needs, what it scores) against the score sheet on all 252 hands of five dice, so
// a change of a rule or of a text that breaks the other fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../../core/support/DiceHelpers.h"
#include "app/teach/CategoryTexts.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"
#include "engine/services/TextResources.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Localization::LocalizationManager;
using Hand = std::array<int32_t, 5>;

/// Every multiset of five faces, once.
std::vector<Hand> AllHands() {
    std::vector<Hand> hands;
    for (int a = 1; a <= 6; ++a)
        for (int b = a; b <= 6; ++b)
            for (int c = b; c <= 6; ++c)
                for (int d = c; d <= 6; ++d)
                    for (int e = d; e <= 6; ++e)
                        hands.push_back({a, b, c, d, e});
    return hands;
}

std::array<int, 7> CountsOf(const Hand& hand) {
    std::array<int, 7> counts{};
    for (int32_t face : hand)
        ++counts[static_cast<size_t>(face)];
    return counts;
}

int SumOf(const Hand& hand) {
    int sum = 0;
    for (int32_t face : hand)
        sum += face;
    return sum;
}

std::vector<int> NumbersIn(const std::string& text) {
    std::vector<int> numbers;
    const std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stoi(it->str()));
    }
    return numbers;
}

int WordNumber(const std::string& word) {
    static const std::map<std::string, int> words{
        {"Two", 2}, {"Three", 3}, {"Four", 4}, {"Five", 5}, {"five", 5}};
    const auto found = words.find(word);
    return found != words.end() ? found->second : -1;
}

/// What a text says a category needs, as a test on a hand; none when the wording is one this
/// file does not know (a new wording must be taught here before it ships).
std::optional<std::function<bool(const Hand&)>> Needs(const std::string& text) {
    std::smatch m;
    if (std::regex_match(text, m, std::regex("Any dice showing ([1-6])"))) {
        const int face = std::stoi(m[1]);
        return [face](const Hand& h) { return CountsOf(h)[static_cast<size_t>(face)] > 0; };
    }
    if (std::regex_match(text, m, std::regex("(Two|Three|Four) dice showing the same number"))) {
        const int k = WordNumber(m[1]);
        return [k](const Hand& h) {
            const auto c = CountsOf(h);
            return *std::max_element(c.begin(), c.end()) >= k;
        };
    }
    if (text == "Two pairs of different numbers") {
        return [](const Hand& h) {
            const auto c = CountsOf(h);
            return std::count_if(c.begin(), c.end(), [](int n) { return n >= 2; }) >= 2;
        };
    }
    if (text == "Three of one number and two of another") {
        return [](const Hand& h) {
            const auto c = CountsOf(h);
            return std::count(c.begin(), c.end(), 3) == 1 && std::count(c.begin(), c.end(), 2) == 1;
        };
    }
    if (text == "Any combination of dice") {
        return [](const Hand&) { return true; };
    }
    if (text == "All five dice showing the same number") {
        return [](const Hand& h) { return CountsOf(h)[static_cast<size_t>(h[0])] == 5; };
    }
    // A fixed hand ("The dice 1, 2, 3, 4 and 5") or runs ("... 1-2-3-4, 2-3-4-5 or 3-4-5-6").
    std::vector<std::set<int>> runs;
    if (std::regex_match(text, std::regex("The dice [1-6](, [1-6])* and [1-6]"))) {
        const std::vector<int> faces = NumbersIn(text);
        runs.emplace_back(faces.begin(), faces.end());
    } else if (std::regex_search(text, std::regex("in a row: "))) {
        const std::regex run("[1-6](-[1-6])+");
        const std::string list = text.substr(text.find(':'));
        for (auto it = std::sregex_iterator(list.begin(), list.end(), run);
             it != std::sregex_iterator(); ++it) {
            std::set<int> faces;
            for (char ch : it->str()) {
                if (ch != '-')
                    faces.insert(ch - '0');
            }
            runs.push_back(faces);
        }
        // The count the text names must be each run's length.
        if (std::smatch n; std::regex_search(text, n, std::regex("^(Four|Five) numbers"))) {
            for (const auto& r : runs) {
                if (static_cast<int>(r.size()) != WordNumber(n[1]))
                    return std::nullopt;
            }
        }
    }
    if (!runs.empty()) {
        return [runs](const Hand& h) {
            const auto c = CountsOf(h);
            return std::any_of(runs.begin(), runs.end(), [&c](const std::set<int>& run) {
                return std::all_of(run.begin(), run.end(),
                                   [&c](int f) { return c[static_cast<size_t>(f)] > 0; });
            });
        };
    }
    return std::nullopt;
}

/// What a text says a category scores for a hand that makes it.
std::optional<std::function<int(const Hand&)>> Scores(const std::string& text) {
    std::smatch m;
    if (std::regex_match(text, m, std::regex("([0-9]+) points"))) {
        const int points = std::stoi(m[1]);
        return [points](const Hand&) { return points; };
    }
    if (std::regex_match(text, m, std::regex("The sum of the ([1-6])s"))) {
        const int face = std::stoi(m[1]);
        return [face](const Hand& h) { return face * CountsOf(h)[static_cast<size_t>(face)]; };
    }
    if (text == "The sum of all five dice") {
        return [](const Hand& h) { return SumOf(h); };
    }
    if (std::regex_match(text, m, std::regex("The sum of those (three|four) dice"))) {
        const int k = m[1] == "three" ? 3 : 4;
        return [k](const Hand& h) {
            const auto c = CountsOf(h);
            for (int f = 6; f >= 1; --f) {
                if (c[static_cast<size_t>(f)] >= k)
                    return k * f;
            }
            return 0;
        };
    }
    if (text == "The sum of the highest pair" || text == "The sum of both pairs") {
        const int pairs = text == "The sum of both pairs" ? 2 : 1;
        return [pairs](const Hand& h) {
            const auto c = CountsOf(h);
            int sum = 0;
            int found = 0;
            for (int f = 6; f >= 1 && found < pairs; --f) {
                if (c[static_cast<size_t>(f)] >= 2) {
                    sum += 2 * f;
                    ++found;
                }
            }
            return sum;
        };
    }
    return std::nullopt;
}

/// A sheet whose recorded upper section adds up to `total`.
ScoreSheet SheetWithUpperTotal(YatzyType type, int total) {
    ScoreSheet sheet(type);
    for (int face = 6; face >= 1; --face) {
        const int value = std::min(total, 5 * face);
        sheet.RecordScore(static_cast<ScoreCategory>(face), value);
        total -= value;
    }
    return sheet;
}

class RuleTextsTest : public ::testing::TestWithParam<YatzyType> {
protected:
    RuleTextsTest() { LocalizationManager::Register(Texts); }
    ~RuleTextsTest() override { LocalizationManager::Clear(); }

    static std::string Text(std::string_view key) {
        return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
    }
    int Score(ScoreCategory category, const Hand& hand) const {
        Testing::TestCup cup(hand);
        return ScoreSheet(GetParam()).GetCategoryScore(category, cup.cup);
    }

    Engine::FolderTextResources Resources{YATZY_SOURCE_ASSETS_DIR};
    LocalizationManager Texts{Resources};
};

TEST_P(RuleTextsTest, EveryCategorysTextsSayWhatTheSheetScores) {
    const YatzyType type = GetParam();
    const std::vector<Hand> hands = AllHands();
    for (ScoreCategory category : SheetCategories(type)) {
        const CategoryTextKeys keys = CategoryKeys(category, type);
        const std::string needsText = Text(keys.Description);
        const std::string scoresText = Text(keys.Score);
        SCOPED_TRACE(std::string(CategoryName(category)) + ": \"" + needsText + "\" / \"" +
                     scoresText + "\"");
        ASSERT_FALSE(Text(keys.Title).empty());
        const auto needs = Needs(needsText);
        const auto scores = Scores(scoresText);
        ASSERT_TRUE(needs.has_value()) << "a wording this test cannot check";
        ASSERT_TRUE(scores.has_value()) << "a wording this test cannot check";
        for (const Hand& hand : hands) {
            const int score = Score(category, hand);
            const bool made = (*needs)(hand);
            EXPECT_EQ(score > 0, made && (*scores)(hand) > 0)
                << hand[0] << hand[1] << hand[2] << hand[3] << hand[4];
            if (made) {
                EXPECT_EQ(score, (*scores)(hand))
                    << hand[0] << hand[1] << hand[2] << hand[3] << hand[4];
            }
        }
    }
}

TEST_P(RuleTextsTest, TheRulesListAndTheInfoBubbleDescribeTheSameCategories) {
    const YatzyType type = GetParam();
    const auto& rules = RuleTextKeys(type);
    const std::vector<ScoreCategory> categories = SheetCategories(type);
    std::vector<std::string_view> expected;
    for (size_t i = 0; i < categories.size(); ++i) {
        if (i == 6) {
            expected.insert(expected.end(), {"upperTotal", "upperBonus"});
        }
        expected.push_back(CategoryKeys(categories[i], type).Description);
    }
    expected.resize(rules.size(), "");
    EXPECT_TRUE(std::equal(rules.begin(), rules.end(), expected.begin()));
}

TEST_P(RuleTextsTest, TheBonusesAndCountsInTheTextsAreTheSheets) {
    const YatzyType type = GetParam();
    const int bonus = SheetWithUpperTotal(type, 63).UpperSectionBonus();
    // "+50 points once the upper total reaches 63 or more"
    const std::vector<int> bonusNumbers = NumbersIn(Text(UpperBonusKey(type)));
    ASSERT_EQ(bonusNumbers.size(), 2u);
    const int amount = bonusNumbers[0];
    const int threshold = bonusNumbers[1];
    EXPECT_EQ(SheetWithUpperTotal(type, threshold).UpperSectionBonus(), amount);
    EXPECT_EQ(SheetWithUpperTotal(type, threshold - 1).UpperSectionBonus(), 0);
    EXPECT_EQ(amount, bonus);
    EXPECT_EQ(NumbersIn(Text("upperBonus")), std::vector<int>{threshold});
    EXPECT_EQ(NumbersIn(Text(UpperBonusPointsKey(type))), std::vector<int>{bonus});

    // "... 15 categories ... The upper bonus is 50 points."
    const std::string about = Text(VariantAboutKey(type));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(about, m, std::regex("([0-9]+) categories")));
    EXPECT_EQ(std::stoi(m[1]), ScoreSheet(type).TotalCategoryCount());
    EXPECT_EQ(static_cast<int>(SheetCategories(type).size()), std::stoi(m[1]));
    ASSERT_TRUE(std::regex_search(about, m, std::regex("upper bonus is ([0-9]+) points")));
    EXPECT_EQ(std::stoi(m[1]), bonus);

    // "Every further Yatzy, once the Yatzy box is filled (even with a 0), earns 25 ..."
    const std::vector<int> extra = NumbersIn(Text(ExtraBonusKey(type)));
    ASSERT_EQ(extra.size(), 2u);
    ScoreSheet sheet(type);
    sheet.RecordScore(ScoreCategory::Yatzy, extra[0]);
    Testing::TestCup five({4, 4, 4, 4, 4});
    EXPECT_TRUE(GrantExtraYatzyBonus(sheet, five.cup));
    EXPECT_EQ(sheet.Bonus, extra[1]);
    EXPECT_EQ(NumbersIn(Text("points25")), std::vector<int>{sheet.Bonus});
}

INSTANTIATE_TEST_SUITE_P(Variants, RuleTextsTest,
                         ::testing::Values(YatzyType::Yatzy, YatzyType::Yahtzee),
                         [](const auto& variant) {
                             return variant.param == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
                         });

}  // namespace
}  // namespace Tesk::App
