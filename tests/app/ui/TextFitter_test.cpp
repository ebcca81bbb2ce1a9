#include "app/ui/TextFitter.h"

#include <gtest/gtest.h>

#include "app/support/AppTesting.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tesk::App {
namespace {

// The test renderer measures half an em a character and lines of 1.25 em.
class TextFitterTest : public ::testing::Test {
protected:
    TextFitterTest() {
        Engine::World& world = H.GetWorld();
        Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
        Label =
            &SceneKit::AddText(SceneKit::MakeElement(world, canvas, "Label", {0, 0}, {300, 110}),
                               "Play", Theme::TextSize::Body);
        Fitter = &world.CreateObject("TextFitter").AddComponent<TextFitter>();
        H.Step();
    }
    void Show(const char* text) {
        Label->String = text;
        H.Step();
    }

    Engine::Harness H{Testing::PhoneWith(4096)};
    UI::Text* Label = nullptr;
    TextFitter* Fitter = nullptr;
};

TEST_F(TextFitterTest, ATextShrinksOnOneLineThenWrapsAndNeverGoesBelowTheCaption) {
    EXPECT_EQ(Label->FontSize, Theme::TextSize::Body);  // fits as designed

    Show("Abcdefghijkl");  // 312 wide at 52: one line at 50
    EXPECT_EQ(Label->FontSize, 50.0f);
    EXPECT_EQ(Label->PreferredSize(300).y, 50.0f * 1.25f);

    // Too long for one line even at the caption size: over two lines, as large as they fit.
    Show("Abcdef ghijkl mnopqr");
    EXPECT_GE(Label->FontSize, Theme::TextSize::Caption);
    EXPECT_LT(Label->FontSize, Theme::TextSize::Body);
    EXPECT_TRUE(TextFitter::Fits(*Label, {300, 110}));
    EXPECT_GT(Label->PreferredSize(300).y, Label->PreferredSize(0).y);

    // One word wider than the box at the caption size: the caption size, and it does not fit.
    Show("Abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(Label->FontSize, Theme::TextSize::Caption);
    EXPECT_FALSE(TextFitter::Fits(*Label, {300, 110}));

    // A short text again takes the size its screen gave it.
    Show("Play");
    EXPECT_EQ(Label->FontSize, Theme::TextSize::Body);
}

TEST_F(TextFitterTest, ASizeTheScreenSetsIsTheNewDesignAndALowOneLineBoxIsNoOverflow) {
    Label->FontSize = Theme::TextSize::Title;
    Show("Abcdefghi");  // 324 wide at 72
    EXPECT_LT(Label->FontSize, Theme::TextSize::Title);
    EXPECT_GT(Label->FontSize, Theme::TextSize::Body);
    // A one-line text in a box lower than its line stands as it is: nothing runs over.
    EXPECT_TRUE(TextFitter::Fits(*Label, {300, 40}));
    EXPECT_FALSE(TextFitter::Fits(*Label, {200, 40}));
}

}  // namespace
}  // namespace Tesk::App
