/*
 * Checks that a toggle flips on a tap, shows or hides its checkmark to match and reports only real
 * changes. The taps go through the event system to a box with the checkmark's image on top of it,
 * and a listener logs the reported states. The last test puts a button inside the box to settle
 * which of the two gets the tap.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

class EngineUiToggle : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& canvas = Testing::MakeCanvas(h);
        RectTransform& box = Testing::MakeElement(h, "Toggle", canvas, {100, 100});
        toggle = &box.GetGameObject().AddComponent<Toggle>();
        RectTransform& check = Testing::MakeElement(h, "Check", box.GetGameObject(), {80, 80});
        // The check covers the middle of the box, where a tap lands; if it caught touches, it
        // would stand between the tap and the toggle.
        check.GetGameObject().GetComponent<Image>()->RaycastTarget = false;
        toggle->Checkmark = check.GetGameObject().GetComponent<Image>();
        toggle->OnValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }

    std::vector<bool> changes;
    Engine::Harness h;
    Toggle* toggle = nullptr;
};

TEST_F(EngineUiToggle, ATapFlipsItAndShowsTheCheckmark) {
    EXPECT_TRUE(h.Tap("Canvas/Toggle"));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(toggle->Checkmark->IsActiveAndEnabled());
    EXPECT_TRUE(h.Tap("Canvas/Toggle/Check"));  // the checkmark lets the tap through
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(toggle->Checkmark->IsActiveAndEnabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(EngineUiToggle, SettingNotifiesOnlyOnChange) {
    toggle->SetIsOn(false);
    // The silent setter still updates the checkmark. It also makes the next SetIsOn(true) no
    // change, so the log stays empty until the toggle is switched off.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->Checkmark->IsActiveAndEnabled());
    toggle->SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

TEST_F(EngineUiToggle, IgnoresTapsWhenNotInteractable) {
    toggle->Interactable = false;
    h.Tap("Canvas/Toggle");
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(changes.empty());
}

// A tap handler must not swallow the taps of buttons elsewhere, nor take one from a button
// nested inside it.
TEST_F(EngineUiToggle, ButtonsKeepTheirTaps) {
    int clicks = 0;
    // The button reaches from 20 to 40 units off the centre on both axes, well inside the box's
    // 50, so the toggle lies under the tapped point too.
    RectTransform& inner =
        Testing::MakeElement(h, "Info", *h.Find("Canvas/Toggle"), {20, 20}, {30, 30});
    inner.GetGameObject().AddComponent<Button>().OnClick.AddListener([&] { ++clicks; });
    h.Tap("Canvas/Toggle/Info");
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggle->IsOn());
}

}  // namespace
}  // namespace Tesk::UI
