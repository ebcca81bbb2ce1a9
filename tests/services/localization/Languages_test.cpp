#include "services/localization/Languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "engine/services/TextResources.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Localization {
namespace {

using TextType = LocalizationManager::TextType;

Environment With(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    };
}

TEST(Languages, ALocaleNameSpeaksItsLanguagesTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"sv_SE.UTF-8", "sv-SE"},
        {"sv_FI.UTF-8", "sv-SE"},
        {"de_AT@euro", "de-DE"},
        {"de", "de-DE"},
        {"fr_CA.utf8", "fr-FR"},
        {"es_MX", "es-ES"},
        {"tr_TR.UTF-8", "tr-TR"},
        {"fi_FI", "fi-FI"},
        {"da_DK.ISO-8859-1", "da-DK"},
        {"nb_NO.UTF-8", "nb-NO"},
        {"nn_NO.UTF-8", "nb-NO"},
        {"no_NO", "nb-NO"},
        {"en_GB.UTF-8", "en-US"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"ja_JP.UTF-8", ""},
        {"", ""},
        {"svenska", ""},
    };
    for (const auto& [locale, culture] : cases) {
        EXPECT_EQ(CultureOfLocale(locale), culture) << locale;
    }
}

TEST(Languages, TheFirstSetVariableOfTheDesktopDecides) {
    EXPECT_EQ(
        SystemCulture(With(
            {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}})),
        "de-DE");
    EXPECT_EQ(SystemCulture(
                  With({{"LC_ALL", ""}, {"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}})),
              "sv-SE");
    EXPECT_EQ(SystemCulture(With({{"LANG", "fi_FI.UTF-8"}})), "fi-FI");
    // A language without a table is still the desktop's choice: it reads English, not LANG's.
    EXPECT_EQ(SystemCulture(With({{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}})),
              "en-US");
    EXPECT_EQ(SystemCulture(With({{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}})), "en-US");
    EXPECT_EQ(SystemCulture(With({})), "en-US");
    EXPECT_EQ(SystemCulture({}), "en-US");
}

TEST(Languages, ThePlayersChoiceOutranksTheSystemWhenItIsAShippedLanguage) {
    MemoryPreferences prefs;
    const Environment swedish = With({{"LANG", "sv_SE.UTF-8"}});
    EXPECT_EQ(ChosenCulture(prefs, swedish), "sv-SE");
    ChooseCulture(prefs, "tr-TR");
    EXPECT_EQ(prefs.GetString(kLanguagePref), "tr-TR");
    EXPECT_EQ(ChosenCulture(prefs, swedish), "tr-TR");
    for (const char* stray : {"xx-YY", "", "sv"}) {
        prefs.SetString(kLanguagePref, stray);
        EXPECT_EQ(ChosenCulture(prefs, swedish), "sv-SE") << stray;
    }
    prefs.SetInt(kLanguagePref, 3);  // a value of another type reads as none
    EXPECT_EQ(ChosenCulture(prefs, swedish), "sv-SE");
}

TEST(Languages, EveryShippedCultureIsOneIcuKnowsAndFindable) {
    for (const Language& language : kLanguages) {
        std::string error;
        EXPECT_TRUE(TextInfo::ForCulture(language.Culture, error)) << error;
        EXPECT_EQ(FindLanguage(language.Culture), &language);
        EXPECT_FALSE(language.Name.empty());
    }
    EXPECT_EQ(FindLanguage("sv"), nullptr);
}

class UseCultureTest : public ::testing::Test {
protected:
    UseCultureTest() {
        _resources.Texts["Localization/en-US"] =
            R"({"items": {"missingTextString": "?", "roll": "Roll", "city": "istanbul",
                "only": "Only in English", "gold": "Gold"}})";
        _resources.Texts["Localization/tr-TR"] =
            R"({"items": {"missingTextString": "[yok]", "roll": "At", "city": "istanbul",
                "only": "", "gold": "Altın"}})";
        Log::SetSink([](LogLevel, std::string_view) {});
        LocalizationManager::Register(_manager);
    }
    ~UseCultureTest() override {
        LocalizationManager::Clear();
        Log::SetSink({});
    }
    Engine::MemoryTextResources _resources;
    LocalizationManager _manager{_resources};
};

TEST_F(UseCultureTest, TheCultureIsTheCurrentTableOverEnglishWithItsOwnRules) {
    ASSERT_TRUE(UseCulture(_manager, "tr-TR"));
    EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::UPPER), "AT");
    // Case and grouping by the culture loaded last: the player's, not the default's.
    EXPECT_EQ(LocalizationManager::GetLocalizedText("city", TextType::UPPER), "İSTANBUL");
    EXPECT_EQ(LocalizationManager::FormatNumber(25000), "25.000");
    // The look-up's fallbacks are unchanged: an empty text is English, an absent key the
    // current table's "missing" text.
    EXPECT_EQ(LocalizationManager::GetLocalizedText("only", TextType::NORMAL), "Only in English");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("nowhere", TextType::NORMAL), "[yok]");

    // Switching back at run time replaces both.
    ASSERT_TRUE(UseCulture(_manager, "en-US"));
    EXPECT_EQ(LocalizationManager::GetLocalizedText("city", TextType::UPPER), "ISTANBUL");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("gold", TextType::NORMAL), "Gold");
    EXPECT_EQ(LocalizationManager::FormatNumber(25000), "25,000");
}

TEST_F(UseCultureTest, AMissingTableLeavesEnglishAsTheDefaultBehind) {
    EXPECT_TRUE(UseCulture(_manager, "de-DE"));  // ICU knows it; the table is not there
    // No current table: the default one still answers.
    EXPECT_EQ(LocalizationManager::GetLocalizedText("roll", TextType::NORMAL), "Roll");
}

}  // namespace
}  // namespace Tesk::Localization
