/*
 * Checks how marked-up text is parsed into runs that carry their own colour, size or sprite, how
 * the plain text is drawn from it, and which colour notations are accepted.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace Tesk::UI {
namespace {

using Engine::Color;

TEST(EngineRichText, TagsSplitTextIntoRuns) {
    const auto runs = ParseRichText("Win <color=yellow>500</color> <sprite=0>!");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].Text, "Win ");
    EXPECT_FALSE(runs[0].Color.has_value());
    EXPECT_EQ(runs[1].Text, "500");
    EXPECT_EQ(runs[1].Color, Color(1, 1, 0, 1));
    EXPECT_EQ(runs[2].Text, " ");
    // Index 0 is a real sprite, so a run must tell "sprite 0" apart from "no sprite".
    EXPECT_EQ(runs[3].SpriteIndex, 0);
    EXPECT_TRUE(runs[3].IsSprite());
    EXPECT_EQ(runs[4].Text, "!");
}

TEST(EngineRichText, NamedSpritesSizesAndNesting) {
    const auto runs =
        ParseRichText("<size=120><color=#E7C609>25K</color> <sprite name=\"Gold\"></size>x", 60);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Text, "25K");
    EXPECT_EQ(runs[0].Size, 120.0f);
    EXPECT_NEAR(runs[0].Color->r, 0xE7 / 255.0f, 1e-6f);
    EXPECT_NEAR(runs[0].Color->b, 0x09 / 255.0f, 1e-6f);
    EXPECT_EQ(runs[1].Text, " ");
    // Closing the colour ends only the inner tag; the outer size still holds for the sprite that
    // follows.
    EXPECT_FALSE(runs[1].Color.has_value());
    EXPECT_EQ(runs[2].SpriteName, "Gold");
    EXPECT_EQ(runs[2].Size, 120.0f);
    EXPECT_EQ(runs[3].Text, "x");
    EXPECT_FALSE(runs[3].Size.has_value());
    // A percentage is taken of the size passed in: 50% of 60 is 30.
    EXPECT_EQ(ParseRichText("<size=50%>a", 60)[0].Size, 30.0f);
}

TEST(EngineRichText, UnknownOrBrokenTagsStayAsText) {
    // A tag that can't be understood stays in the text, but a known closing tag is dropped even
    // with nothing to close. That is why "<color=nocolor>x</color>" loses only its end.
    const std::pair<const char*, const char*> cases[] = {
        {"3 < 5", "3 < 5"},
        {"<color=nocolor>x</color>", "<color=nocolor>x"},
        {"<sprite=>", "<sprite=>"},
        {"<blink>hi", "<blink>hi"},
        {"a <b>bold</b> <i>it</i>", "a bold it"},
        {"</color>closing alone", "closing alone"},
        {"<color=#12345>odd", "<color=#12345>odd"},
    };
    for (const auto& [input, plain] : cases) {
        EXPECT_EQ(PlainText(input), plain) << input;
    }
}

TEST(EngineRichText, ColoursByNameAndHex) {
    EXPECT_EQ(ParseColor("red"), Color(1, 0, 0, 1));
    EXPECT_EQ(ParseColor("#FFF"), Color(1, 1, 1, 1));
    // The last two of eight digits are the alpha: 0x80 is 128.
    EXPECT_EQ(ParseColor("#00FF0080")->a, 128.0f / 255.0f);
    EXPECT_FALSE(ParseColor("#GG0000").has_value());
    // Colour names are matched case-sensitively.
    EXPECT_FALSE(ParseColor("Red").has_value());
}

}  // namespace
}  // namespace Tesk::UI
