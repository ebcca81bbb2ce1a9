#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/log/Log.h"
#include "engine/services/TextResources.h"

namespace Tesk::Localization {
namespace {

using TextType = LocalizationManager::TextType;

std::string Table(const std::string& items) {
    return R"({"items": {"missingTextString": "[missing]")" + items + "}}";
}

class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? _errors : _warnings).emplace_back(line);
        });
    }
    void TearDown() override {
        LocalizationManager::Clear();
        Log::SetSink({});
    }

    bool Logged(const std::vector<std::string>& lines, std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Engine::MemoryTextResources _resources;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
};

TEST_F(LocalizationManagerTest, CaseRulesFollowTheCultureLoadedLast) {
    struct Case {
        const char* culture;
        const char* text;
        TextType type;
        const char* expected;
    };
    const Case cases[] = {
        {"en-US", "istanbul", TextType::UPPER, "ISTANBUL"},
        {"tr-TR", "istanbul", TextType::UPPER, "İSTANBUL"},
        {"en-US", "ISPARTA", TextType::LOWER, "isparta"},
        {"tr-TR", "ISPARTA", TextType::LOWER, "ısparta"},
        {"tr-TR", "izmir ve istanbul", TextType::TITLE, "İzmir Ve İstanbul"},
        {"en-US", "the UFO over iSTANBUL", TextType::TITLE, "The UFO Over Istanbul"},
        {"en-US", "don't stop, it's 3am", TextType::TITLE, "Don't Stop, It's 3am"},
        {"en-US", "éclair à la crème", TextType::UPPER, "ÉCLAIR À LA CRÈME"},
        // Tags are read case-sensitively by the text renderer: only the words change.
        {"en-US", "lose <color=yellow>{0}</color><sprite=0> gold", TextType::UPPER,
         "LOSE <color=yellow>{0}</color><sprite=0> GOLD"},
        {"en-US", "<sprite name=\"Gold\"> Free <b>Spin</b>", TextType::LOWER,
         "<sprite name=\"Gold\"> free <b>spin</b>"},
        {"en-US", "<size=120>big</size> win", TextType::TITLE, "<size=120>Big</size> Win"},
        {"en-US", "a < b and c > d", TextType::UPPER, "A < B AND C > D"},
        {"en-US", "Stays As Written", TextType::NORMAL, "Stays As Written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " " + c.text);
        _resources.Texts["Localization/" + std::string(c.culture)] =
            Table(std::string(R"(, "k": )") + nlohmann::json(c.text).dump());
        LocalizationManager manager(_resources);
        ASSERT_TRUE(manager.LoadLocalizedText(c.culture));
        EXPECT_EQ(manager.Lookup("k", c.type), c.expected);
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(LocalizationManagerTest, FirstUseLoadsEnUsAsBothTables) {
    _resources.Texts["Localization/en-US"] = Table(R"(, "roll": "Roll")");
    LocalizationManager manager(_resources);
    LocalizationManager::Register(manager);
    EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::UPPER), "ROLL");
    EXPECT_EQ(manager.CurrentTextInfo().CultureName(), "en-US");
    EXPECT_EQ(LocalizationManager::FormatNumber(25000), "25,000");
    EXPECT_TRUE(_errors.empty());
}

TEST_F(LocalizationManagerTest, AbsentKeyGetsTheCurrentTablesMissingTextAndAnEmptyTextFallsBack) {
    _resources.Texts["Localization/en-US"] =
        R"({"items": {"missingTextString": "??", "empty": "", "both": "current"}})";
    _resources.Texts["Localization/en-GB"] = R"({"items": {"missingTextString": "!!",
        "empty": "from default", "absent": "from default", "both": "default"}})";
    LocalizationManager manager(_resources);
    ASSERT_TRUE(manager.LoadDefaultLocalizedText("en-GB"));
    ASSERT_TRUE(manager.LoadLocalizedText("en-US"));

    EXPECT_EQ(manager.Lookup("both", TextType::NORMAL), "current");
    EXPECT_EQ(manager.Lookup("empty", TextType::UPPER), "FROM DEFAULT");
    EXPECT_EQ(manager.Lookup("absent", TextType::NORMAL), "??");
    EXPECT_EQ(manager.Lookup("absent", TextType::NORMAL), "??");
    // Reported once, however often a screen asks.
    int reports = 0;
    for (const std::string& line : _warnings) {
        reports += line.find("\"absent\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(LocalizationManagerTest, AnEmptyMissingTextLetsTheDefaultTableAnswerAbsentKeys) {
    _resources.Texts["Localization/en-US"] = R"({"items": {"missingTextString": ""}})";
    _resources.Texts["Localization/en-GB"] =
        R"({"items": {"missingTextString": "", "absent": "from default"}})";
    LocalizationManager manager(_resources);
    ASSERT_TRUE(manager.LoadDefaultLocalizedText("en-GB"));
    ASSERT_TRUE(manager.LoadLocalizedText("en-US"));
    EXPECT_EQ(manager.Lookup("absent", TextType::NORMAL), "from default");
}

TEST_F(LocalizationManagerTest, BrokenTablesAreRefusedWithTheirReasonAndLookupsShowTheKey) {
    struct Case {
        const char* name;
        std::string document;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", R"({"items": {"roll": "Roll")", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"array", R"(["items"])", "the top level must be an object"},
        {"no items", R"({"itemz": {}})", "unknown member \"itemz\""},
        {"items not an object", R"({"items": ["roll"]})", "\"items\" must be an object"},
        {"text not a string", Table(R"(, "roll": 5)"), "the text of \"roll\" must be a string"},
        {"key twice", Table(R"(, "roll": "Roll", "roll": "Throw")"), "\"roll\" is given twice"},
        {"no missing text", R"({"items": {"roll": "Roll"}})", "\"missingTextString\" is missing"},
        {"bad UTF-8", Table(", \"roll\": \"R\xC3\x28ll\""), "not valid JSON"},
        {"lone surrogate", Table(R"(, "roll": "\ud800")"), "not valid JSON"},
        {"nested too deep", Table(", \"roll\": " + std::string(100000, '[')),
         "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _errors.clear();
        _resources.Texts["Localization/en-US"] = c.document;
        LocalizationManager manager(_resources);
        LocalizationManager::Register(manager);
        EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::UPPER), "roll");
        EXPECT_FALSE(manager.HasTables());
        EXPECT_TRUE(Logged(_errors, "\"Localization/en-US\" is broken"));
        EXPECT_TRUE(Logged(_errors, c.reason)) << (_errors.empty() ? "" : _errors.front());
    }
}

TEST_F(LocalizationManagerTest, AMissingTableOrNoManagerShowsTheKey) {
    EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::UPPER), "roll");
    LocalizationManager manager(_resources);
    LocalizationManager::Register(manager);
    EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::NORMAL), "roll");
    EXPECT_TRUE(Logged(_errors, "the table \"Localization/en-US\" could not be read"));
}

TEST_F(LocalizationManagerTest, AnUnknownCultureFailsWithCultureInfoFault) {
    for (const char* culture : {"xx-QQ", "en-QQ", "not a culture", ""}) {
        SCOPED_TRACE(culture);
        _errors.clear();
        _resources.Texts["Localization/" + std::string(culture)] = Table(R"(, "roll": "roll")");
        LocalizationManager manager(_resources);
        EXPECT_FALSE(manager.LoadLocalizedText(culture));
        EXPECT_TRUE(Logged(_errors, "Culture info fault"));
        // The table was read before the culture was made; the case rules stay the last good.
        EXPECT_EQ(manager.Lookup("roll", TextType::UPPER), "ROLL");
        EXPECT_EQ(manager.CurrentTextInfo().CultureName(), "");
    }
}

TEST_F(LocalizationManagerTest, NumbersTakeTheCulturesGroupSeparatorAndTwoDigits) {
    _resources.Texts["Localization/tr-TR"] = Table("");
    LocalizationManager manager(_resources);
    LocalizationManager::Register(manager);
    EXPECT_EQ(LocalizationManager::FormatNumber(0), "00");
    EXPECT_EQ(LocalizationManager::FormatNumber(500), "500");
    EXPECT_EQ(LocalizationManager::FormatNumber(1500), "1,500");
    ASSERT_TRUE(manager.LoadLocalizedText("tr-TR"));
    EXPECT_EQ(LocalizationManager::FormatNumber(25000), "25.000");
}

}  // namespace
}  // namespace Tesk::Localization
