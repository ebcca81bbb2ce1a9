// The shipped tables: each loads, holds exactly the keys of en-US (which holds every key the
// game's screens ask for by name) with the same placeholders and tags, and every text is one
// the renderer shows as meant.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "core/util/Utf8.h"
#include "engine/services/TextResources.h"
#include "engine/ui/RichText.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Localization {
namespace {

LocalizationManager::LocalizationData LoadShipped(
    std::string_view culture = LocalizationManager::kCulture) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    const Engine::FolderTextResources resources(YATZY_SOURCE_ASSETS_DIR);
    const LocalizationManager manager(resources);
    std::optional<LocalizationManager::LocalizationData> table = manager.LoadDict(culture);
    Log::SetSink({});
    EXPECT_TRUE(errors.empty()) << errors.front();
    return table.value_or(LocalizationManager::LocalizationData{});
}

/// Why a text would not show as meant: a tag the renderer does not understand, a closing tag
/// without its opening one (or the reverse), or a placeholder other than {0}..{9}.
std::string Fault(const std::string& text) {
    const std::string plain = UI::PlainText(text);
    if (plain.find_first_of("<>") != std::string::npos) {
        return "a tag the renderer does not understand: " + plain;
    }
    std::vector<std::string> open;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const size_t end = text.find('>', at);
        std::string tag = text.substr(at + 1, end - at - 1);
        const std::string name = tag.substr(0, tag.find_first_of("= "));
        if (name == "sprite") {
            continue;
        }
        if (name.starts_with('/')) {
            if (open.empty() || open.back() != name.substr(1)) {
                return "</" + name.substr(1) + "> closes nothing";
            }
            open.pop_back();
        } else {
            open.push_back(name);
        }
    }
    if (!open.empty()) {
        return "<" + open.back() + "> is never closed";
    }
    for (size_t at = text.find_first_of("{}"); at != std::string::npos;
         at = text.find_first_of("{}", at + 1)) {
        if (text[at] == '}' || at + 2 >= text.size() ||
            !std::isdigit(static_cast<unsigned char>(text[at + 1])) || text[at + 2] != '}') {
            return "a brace that is not a placeholder {0}..{9}";
        }
        at += 2;
    }
    if (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                          std::isspace(static_cast<unsigned char>(text.back())))) {
        return "blanks at an end";
    }
    return "";
}

/// What a text must keep in any language: its placeholders and its tags, in the order the
/// language puts them in, so sorted.
std::vector<std::string> Markers(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find_first_of("<{"); at != std::string::npos;
         at = text.find_first_of("<{", at + 1)) {
        const size_t end = text.find(text[at] == '<' ? '>' : '}', at);
        if (end == std::string::npos) {
            break;
        }
        out.push_back(text.substr(at, end + 1 - at));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedTable : public ::testing::TestWithParam<Language> {};

TEST_P(ShippedTable, EveryTextIsWellFormedUtf8WithoutStrayTags) {
    const LocalizationManager::LocalizationData table = LoadShipped(GetParam().Culture);
    ASSERT_FALSE(table.items.empty());
    for (const auto& [key, text] : table.items) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(IsUtf8(key));
        EXPECT_TRUE(IsUtf8(text));
        EXPECT_EQ(Fault(text), "") << text;
        EXPECT_TRUE(!text.empty() || key == LocalizationManager::kMissingTextKey);
    }
}

TEST_P(ShippedTable, HoldsTheDefaultTablesKeysWithTheirPlaceholdersAndTags) {
    const LocalizationManager::LocalizationData base = LoadShipped();
    const LocalizationManager::LocalizationData table = LoadShipped(GetParam().Culture);
    for (const auto& [key, text] : base.items) {
        const auto found = table.items.find(key);
        if (found == table.items.end()) {
            ADD_FAILURE() << GetParam().Culture << " lacks \"" << key << "\"";
            continue;
        }
        EXPECT_EQ(Markers(found->second), Markers(text)) << key << ": " << found->second;
    }
    for (const auto& [key, text] : table.items) {
        EXPECT_TRUE(base.items.contains(key))
            << GetParam().Culture << " has the stray \"" << key << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ShippedTable, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             std::string name(param.param.Culture);
                             std::erase(name, '-');
                             return name;
                         });

TEST(ShippedTables, TheMarkersOfATextAreItsPlaceholdersAndTagsInAnyOrder) {
    EXPECT_EQ(Markers("lose <color=#8A5000>{0}</color><sprite=0> of {1}"),
              Markers("{1}: <color=#8A5000>{0}</color><sprite=0>"));
    EXPECT_NE(Markers("Won {0}"), Markers("Won {1}"));
    EXPECT_NE(Markers("<sprite=0>{0}"), Markers("{0}"));
}

TEST(EnUsTable, TheFaultCheckCatchesBrokenTexts) {
    for (const char* text : {"<colour=red>x</colour>", "</b>x", "<b>x", "<b>x</i>", "{name}",
                             "x {0", " padded", "<size=120>x</b></size>"}) {
        EXPECT_NE(Fault(text), "") << text;
    }
    EXPECT_EQ(Fault("lose <color=yellow>{0}</color><sprite=0> <b>now</b>"), "");
}

TEST(EnUsTable, HoldsEveryKeyTheScreensAskForByName) {
    const LocalizationManager::LocalizationData table = LoadShipped();
    const std::vector<std::string> keys = {
        // Looked up by the game's logic.
        "youWon",
        "youLost",
        "hoursShort",
        "minutesShort",
        "secondsShort",
        "roll",
        "ready",
        "watchAd",
        "claim",
        "tryAgain",
        "reward",
        "level",
        "lvl",
        "score",
        "bonus35",
        "bonus50",
        "inUse",
        "use",
        // The chat lines.
        "hi",
        "hey",
        "goodLuck",
        "haveFun",
        "goodGame",
        "wellPlayed",
        // The rules screen and the category info: titles, descriptions, scores.
        "ones",
        "twos",
        "threes",
        "fours",
        "fives",
        "sixes",
        "onePair",
        "twoPairs",
        "3kind",
        "4kind",
        "smallStraight",
        "largeStraight",
        "fullHouse",
        "chance",
        "yatzy",
        "any1",
        "any2",
        "any3",
        "any4",
        "any5",
        "any6",
        "upperTotal",
        "upperBonus",
        "sameTwo",
        "sameTwoTwice",
        "sameThree",
        "sameFour",
        "allDice5",
        "allDice6",
        "seq4",
        "seq5",
        "threeKind",
        "anyCombo",
        "allSame",
        "sum1",
        "sum2",
        "sum3",
        "sum4",
        "sum5",
        "sum6",
        "sum1Pair",
        "sum2Pairs",
        "threeDice",
        "fourDice",
        "sumAll",
        "points15s",
        "points20",
        "points25",
        "points30",
        "points40",
        "points50",
        "points35",
        "howToPlay",
        "yatzyRules",
        "yahtzeeRules",
        "rulesIntro",
        "yatzyAbout",
        "yahtzeeAbout",
        "upperTotalTitle",
        "extraYatzyTitle",
        "extraYahtzeeTitle",
        "extraYatzyBonus",
        "extraYahtzeeBonus",
        "tapNameForInfo",
        // Texts the screens fix at creation.
        "warning",
        "leaveMessage",
        "leave",
        "stay",
        "youWin",
        "youLose",
        "tie",
        "menu",
        "newGame",
        "free",
        "levelValue",
        "loading",
    };
    for (const std::string& key : keys) {
        EXPECT_TRUE(table.items.contains(key)) << key;
    }
}

}  // namespace
}  // namespace Tesk::Localization
