#include "app/menu/LanguageRow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu/MenuParts.h"
#include "app/menu/Profile.h"
#include "app/menu/References.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationHolder.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Localization::LocalizationManager;

constexpr const char* kSettings = "Canvas/Popups/SettingsPopup";
constexpr const char* kRow = "Canvas/Popups/SettingsPopup/Panel/Language";

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

/// The profile part of the menu over the shipped texts, its settings open.
class LanguageRowTest : public ::testing::Test {
protected:
    LanguageRowTest() {
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            App::MenuLayout layout = App::LayOutMenu(world, Ctx);
            App::BuildProfile(world, layout);
        });
        H.LoadScene("1_Menu");
        H.Step();
        H.Find("References")->GetComponent<References>()->_settings->OpenSettings();
        H.Advance(0.5f);
    }
    std::string TextAt(const std::string& path) {
        Engine::GameObject* object = H.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->GetComponent<UI::Text>()->Plain() : "";
    }

    MemoryPreferences Prefs;
    OneSkin Catalogue;
    Save::SaveGame Store{Prefs, Catalogue};
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store};
};

TEST_F(LanguageRowTest, ATapStepsToTheNextLanguageKeepsItAndRedrawsTheMenuWithSettingsOpen) {
    EXPECT_EQ(TextAt(std::string(kRow) + "/State"), "English");
    EXPECT_EQ(TextAt(std::string(kRow) + "/Label"), "Language");
    Engine::GameObject* before = H.Find(kSettings);

    ASSERT_TRUE(H.Tap(kRow));
    H.Advance(0.5f);
    EXPECT_EQ(Prefs.GetString(Localization::kLanguagePref), "sv-SE");
    EXPECT_EQ(LocalizationManager::GetLocalizedText("close", LocalizationManager::TextType::NORMAL),
              "Stäng");
    // Built again: every text of the menu is the new table's, and the player is where they were.
    EXPECT_NE(H.Find(kSettings), before);
    EXPECT_TRUE(H.IsVisible(kSettings));
    EXPECT_EQ(TextAt(std::string(kRow) + "/State"), "Svenska");
    EXPECT_EQ(TextAt(std::string(kRow) + "/Label"), "Språk");
    EXPECT_EQ(TextAt("Canvas/Popups/SettingsPopup/Panel/Title"), "Inställningar");
    EXPECT_EQ(TextAt("Canvas/Popups/SettingsPopup/Panel/Music/State"), "På");
}

TEST_F(LanguageRowTest, TheRowStepsThroughEveryLanguageBackToTheFirst) {
    std::vector<std::string_view> seen;
    std::string_view culture = Localization::kLanguages.front().Culture;
    for (size_t i = 0; i < Localization::kLanguages.size(); ++i) {
        seen.push_back(culture);
        culture = LanguageRow::NextCulture(culture);
    }
    EXPECT_EQ(culture, Localization::kLanguages.front().Culture);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], Localization::kLanguages[i].Culture);
    }
    EXPECT_EQ(LanguageRow::NextCulture("xx-YY"), "en-US");
}

}  // namespace
}  // namespace Tesk::App
