/*
 * Runs one popup, built from real UI components, through its enter and exit animations and checks
 * what a player would see, hear and press. Enter shows the object at once and fades it in, while
 * Exit keeps it active until the animation ends and only then hides it. The tests advance the
 * harness's clock by hand, so each stage can be inspected between calls.
 */
#include "app/ui/Popup.h"

#include <gtest/gtest.h>

#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Harness;

class AppPopup : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World& w = harness.GetWorld();
        w.CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &store.Store());
        object = &w.CreateObject("Popup");
        Popup::Parts parts;
        parts.Group = &object->AddComponent<UI::CanvasGroup>();
        parts.TitleText = &w.CreateObject("Title", object).AddComponent<UI::Text>();
        parts.ExplanationText = &w.CreateObject("Explanation", object).AddComponent<UI::Text>();
        // Both captions are named Label, so tests reach them by full path, such as
        // Popup/Yes/Label.
        GameObject& yes = w.CreateObject("Yes", object);
        parts.ButtonPositive = &yes.AddComponent<UI::Button>();
        parts.ButtonTextPositive = &w.CreateObject("Label", &yes).AddComponent<UI::Text>();
        GameObject& no = w.CreateObject("No", object);
        parts.ButtonNegative = &no.AddComponent<UI::Button>();
        parts.ButtonTextNegative = &w.CreateObject("Label", &no).AddComponent<UI::Text>();
        popup = &object->AddComponent<Popup>(parts);
        object->SetActive(false);
    }
    std::vector<std::string>& Effects() { return Testing::AudioOf(harness).Effects; }
    float Scale() const { return object->GetTransform().LocalScale.x; }
    float Alpha() const { return popup->GetParts().Group->Alpha; }

    // The store must outlive the world, whose SoundManager was given a pointer into it, so it is
    // declared ahead of the harness.
    Testing::LiveStore store;
    Harness harness;
    GameObject* object = nullptr;
    Popup* popup = nullptr;
};

TEST_F(AppPopup, EntersWithItsSoundAndLeavesWhenTheExitAnimationEnds) {
    popup->Enter();
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    harness.Advance(Popup::kEnterSeconds + 0.05f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    popup->Exit();
    // Half the exit time leaves the popup active but partly faded; the full length added below
    // makes one and a half durations, past the end.
    harness.Advance(Popup::kExitSeconds / 2);
    EXPECT_TRUE(object->ActiveInHierarchy()) << "shown until the exit animation ends";
    EXPECT_LT(Alpha(), 1.0f);
    harness.Advance(Popup::kExitSeconds);
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_EQ(Effects(), (std::vector<std::string>{"_popUp", "_exitButton"}));
}

TEST_F(AppPopup, EnteringDuringTheExitKeepsThePopupShown) {
    popup->Enter();
    harness.Advance(0.5f);
    popup->Exit();
    harness.Advance(Popup::kExitSeconds / 2);
    popup->Enter();
    // A second is longer than what was left of the first exit, so a hide still pending from it
    // would show up here.
    harness.Advance(1.0f);
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(AppPopup, WithoutSoundItOpensAndClosesSilently) {
    popup->SetHasSound(false);
    popup->Enter();
    harness.Advance(0.5f);
    popup->Exit();
    harness.Advance(0.5f);
    EXPECT_FALSE(object->ActiveInHierarchy());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AppPopup, SetUpChainsAndAListenerReplacesThePreviousOnes) {
    std::vector<std::string> clicks;
    popup->SetTexts("Not enough gold", "Watch an ad?")
        .SetPositiveButtonTexts("Watch")
        .SetNegativeButtonTexts("Later")
        .SetPositiveButtonListener([&] { clicks.push_back("first"); })
        .SetPositiveButtonListener([&] { clicks.push_back("second"); })
        .SetNegaiveButtonListener([&] { clicks.push_back("no"); })
        .SetNegaiveButtonListener(nullptr)
        .SetNegativeButtonInteractable(false);
    popup->Enter();
    EXPECT_EQ(harness.TextOf("Popup/Title"), "Not enough gold");
    EXPECT_EQ(harness.TextOf("Popup/Explanation"), "Watch an ad?");
    EXPECT_EQ(harness.TextOf("Popup/Yes/Label"), "Watch");
    EXPECT_EQ(harness.TextOf("Popup/No/Label"), "Later");
    // No time has been advanced since Enter, so the button must take presses before the popup has
    // faded in.
    EXPECT_TRUE(harness.Press("Popup/Yes"));
    EXPECT_FALSE(harness.Press("Popup/No"));
    popup->SetNegativeButtonInteractable(true);
    // The button accepts the press again, but its listener was cleared with nullptr, so nothing is
    // added to clicks.
    EXPECT_TRUE(harness.Press("Popup/No"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));
}

}  // namespace
}  // namespace Tesk::App
