#include "app/teach/RulesScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/App.h"
#include "app/shell/SaveGameHolder.h"
#include "app/support/AppTesting.h"
#include "app/teach/CategoryTexts.h"
#include "core/score/ScoreValidator.h"
#include "core/support/TempDir.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

/// The whole app booted headless with the tutorial done, so both scenes open as a player
/// reaches them: the menu through its how-to-play entry, the match through its help button.
class RulesScreenTest : public ::testing::Test {
protected:
    RulesScreenTest() {
        Testing::WriteManifest(Dir.Path / "sounds", 3, 4, 4, 3);
        H.emplace(Testing::PhoneWith(4096));
        Boot(H->GetEngine(), {Dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, Dir.Path / "sounds"});
        Store().PlayerData().TutorialCompleted = true;
    }
    Save::SaveGame& Store() { return *SaveGameHolder::Instance()->Store(); }
    void Open(const char* scene, YatzyType type) {
        Store().GameData().GameYatzyType = type;
        H->LoadScene(scene);
        H->Advance(0.5f);
    }
    bool Shown(const std::string& path) { return H->IsVisible(path); }
    UI::Button& ButtonAt(const std::string& path) {
        return *H->Find(path)->GetComponent<UI::Button>();
    }
    int Played(const std::string& clip) {
        const auto& effects = Testing::AudioOf(*H).Effects;
        return static_cast<int>(std::count(effects.begin(), effects.end(), clip));
    }

    Testing::TempDir Dir;
    std::optional<Engine::Harness> H;
};

TEST_F(RulesScreenTest, OpensOnTheSavedVariantsTabAndTheTabsSwitchPanelsAndLooks) {
    for (YatzyType type : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
        const bool yatzy = type == YatzyType::Yatzy;
        SCOPED_TRACE(yatzy ? "Yatzy saved" : "Yahtzee saved");
        Open("1_Menu", type);
        const std::string screen = "Canvas/Popups/RulesScreen";
        const std::string panel = screen + "/Panel/";
        ASSERT_FALSE(Shown(screen));
        const int popUps = Played("_popUp");
        ASSERT_TRUE(H->Tap("Canvas/Screen/BottomSlot/HowToPlayButton"));
        H->Advance(0.5f);
        EXPECT_TRUE(Shown(screen));
        EXPECT_EQ(Played("_popUp"), popUps + 1);
        EXPECT_EQ(Shown(panel + "YatzyRules"), yatzy);
        EXPECT_EQ(Shown(panel + "AmericanRules"), !yatzy);

        // The other tab: its panel and texts, its active look, and only the other tab pressable.
        const int switches = Played("_ruleSwitch");
        ASSERT_TRUE(H->Tap(panel + (yatzy ? "AmericanButton" : "YatzyButton")));
        H->Advance(0.25f);
        EXPECT_EQ(Played("_ruleSwitch"), switches + 1);
        EXPECT_EQ(Shown(panel + "YatzyRules"), !yatzy);
        EXPECT_EQ(Shown(panel + "AmericanRules"), yatzy);
        const std::string active = panel + (yatzy ? "AmericanButton" : "YatzyButton");
        const std::string inactive = panel + (yatzy ? "YatzyButton" : "AmericanButton");
        EXPECT_FALSE(ButtonAt(active).Interactable);
        EXPECT_TRUE(ButtonAt(inactive).Interactable);
        // Chosen by its colours alone: neither tab moves or grows.
        for (const std::string& tab : {active, inactive}) {
            EXPECT_FLOAT_EQ(H->Find(tab)->GetTransform().LocalScale.x, 1.0f) << tab;
        }
        EXPECT_NE(H->Find(active)->GetComponent<UI::Image>()->Color,
                  H->Find(inactive)->GetComponent<UI::Image>()->Color);
        const std::string straight = H->TextOf(panel + (yatzy ? "AmericanRules" : "YatzyRules") +
                                               "/Content/SmallStraight/Description");
        EXPECT_EQ(straight, yatzy ? "Four numbers in a row: 1-2-3-4, 2-3-4-5 or 3-4-5-6"
                                  : "The dice 1, 2, 3, 4 and 5");
        // The American list has no pair rows.
        EXPECT_EQ(H->Find(panel + "AmericanRules/Content/OnePair"), nullptr);

        // The back button closes the rules, and only the rules.
        H->PressKey(Engine::KeyCode::Escape);
        H->Advance(0.5f);
        EXPECT_FALSE(Shown(screen));
        EXPECT_FALSE(Shown("Canvas/Popups/QuitPopup"));
    }
}

TEST(RulesExamples, EachCategorysExampleHandMakesItInItsVariant) {
    for (YatzyType type : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
        for (ScoreCategory category : SheetCategories(type)) {
            const std::array<int32_t, 5> hand = ExampleHand(category, type);
            ScoreValidator::Counts counts{};
            int32_t sum = 0;
            for (int32_t die : hand) {
                ASSERT_TRUE(die >= 1 && die <= 6);
                ++counts[static_cast<size_t>(die - 1)];
                sum += die;
            }
            EXPECT_GT(ScoreValidator::Evaluate(category, counts, sum, type), 0)
                << CategoryName(category) << (type == YatzyType::Yatzy ? " (Yatzy)" : " (Yahtzee)");
        }
    }
}

TEST_F(RulesScreenTest, TheHelpButtonOpensThemInTheMatchAndTheBackButtonClosesThemFirst) {
    Open("2_Game", YatzyType::Yahtzee);
    ASSERT_TRUE(H->Tap("Canvas/Hud/HelpButton"));
    H->Advance(0.5f);
    EXPECT_TRUE(Shown("Canvas/RulesScreen/Panel/AmericanRules"));
    EXPECT_FALSE(Shown("Canvas/RulesScreen/Panel/YatzyRules"));
    H->PressKey(Engine::KeyCode::Escape);
    H->Advance(0.5f);
    EXPECT_FALSE(Shown("Canvas/RulesScreen"));
    EXPECT_FALSE(Shown("Canvas/LeavePopup"));

    // The close button, and then the category info: each closes before the leave question.
    ASSERT_TRUE(H->Tap("Canvas/Hud/HelpButton"));
    H->Advance(0.5f);
    const int exits = Played("_exitButton");
    ASSERT_TRUE(H->Tap("Canvas/RulesScreen/Panel/CloseButton"));
    H->Advance(0.5f);
    EXPECT_FALSE(Shown("Canvas/RulesScreen"));
    EXPECT_EQ(Played("_exitButton"), exits + 1);
    ASSERT_TRUE(H->Tap("Canvas/TableArea/YahtzeeTable/LowerSection/FullHouse/Label"));
    H->Step();
    EXPECT_TRUE(Shown("Canvas/CategoryInfo/InfoPopUp"));
    EXPECT_EQ(H->TextOf("Canvas/CategoryInfo/InfoPopUp/Texts/Score"), "Score: 25 points");
    H->PressKey(Engine::KeyCode::Escape);
    H->Advance(0.5f);
    EXPECT_FALSE(Shown("Canvas/CategoryInfo/InfoPopUp"));
    EXPECT_FALSE(Shown("Canvas/LeavePopup"));
    H->PressKey(Engine::KeyCode::Escape);
    H->Advance(0.5f);
    EXPECT_TRUE(Shown("Canvas/LeavePopup"));
}

TEST_F(RulesScreenTest, TheListScrollsAndATabOpensAtItsTop) {
    Open("1_Menu", YatzyType::Yatzy);
    ASSERT_TRUE(H->Tap("Canvas/Screen/BottomSlot/HowToPlayButton"));
    H->Advance(0.5f);
    auto* content = H->Find("Canvas/Popups/RulesScreen/Panel/YatzyRules/Content")
                        ->GetComponent<UI::RectTransform>();
    auto* view =
        H->Find("Canvas/Popups/RulesScreen/Panel/YatzyRules")->GetComponent<UI::RectTransform>();
    EXPECT_GT(content->CanvasRect().Size.y, view->CanvasRect().Size.y) << "a list to scroll";
    const Engine::Vec2 middle = view->CanvasRect().Center();
    H->Drag(middle, middle + Engine::Vec2(0.0f, 600.0f), 20);
    H->Advance(2.0f);
    EXPECT_GT(content->AnchoredPosition.y, 300.0f);
    ASSERT_TRUE(H->Tap("Canvas/Popups/RulesScreen/Panel/AmericanButton"));
    ASSERT_TRUE(H->Tap("Canvas/Popups/RulesScreen/Panel/YatzyButton"));
    H->Step();
    EXPECT_FLOAT_EQ(content->AnchoredPosition.y, 0.0f);
}

}  // namespace
}  // namespace Tesk::App
