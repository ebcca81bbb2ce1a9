#include "backend-sdl/Script.h"

#include <gtest/gtest.h>

namespace Tesk::Sdl {
namespace {

TEST(SdlScript, ReadsEveryStepWithItsLine) {
    const ParsedScript s = ParseScript(
        "# comment\n"
        "\n"
        "press Canvas/PlayButton\n"
        "tap 540 960\n"
        "tap \"Canvas/Play Button\"\n"
        "drag Canvas/Slider 300 0 0.5\n"
        "key Back\n"
        "type Ayşe Yılmaz\n"
        "wait 1.5\n"
        "screenshot menu.png\n"
        "expect-text Canvas/Gold <sprite=0> 5K\n"
        "wait-until-scene 1_Menu\n"
        "  quit  \r\n");
    ASSERT_TRUE(s.Ok()) << s.Error;
    ASSERT_EQ(s.Steps.size(), 11u);
    EXPECT_EQ(s.Steps[0].Kind, StepKind::Press);
    EXPECT_EQ(s.Steps[0].Line, 3);
    EXPECT_EQ(s.Steps[0].Target, "Canvas/PlayButton");
    EXPECT_EQ(s.Steps[1].Kind, StepKind::TapAt);
    EXPECT_EQ(s.Steps[1].Point, Engine::Vec2(540.0f, 960.0f));
    EXPECT_EQ(s.Steps[2].Kind, StepKind::Tap);
    EXPECT_EQ(s.Steps[2].Target, "Canvas/Play Button");
    EXPECT_EQ(s.Steps[3].Point, Engine::Vec2(300.0f, 0.0f));
    EXPECT_FLOAT_EQ(s.Steps[3].Seconds, 0.5f);
    EXPECT_EQ(s.Steps[4].Key, Engine::KeyCode::Escape);
    EXPECT_EQ(s.Steps[5].Text, "Ayşe Yılmaz");
    EXPECT_FLOAT_EQ(s.Steps[6].Seconds, 1.5f);
    EXPECT_EQ(s.Steps[8].Text, "<sprite=0> 5K");
    EXPECT_FLOAT_EQ(s.Steps[9].Seconds, kDefaultWaitTimeout);
    EXPECT_EQ(s.Steps[10].Kind, StepKind::Quit);
    EXPECT_EQ(s.Steps[10].Line, 13);
}

TEST(SdlScript, CalendarStepsKeepWholeSecondsSince1970) {
    const ParsedScript s = ParseScript("now 1767225601\nadvance-now -3600.5\n");
    ASSERT_TRUE(s.Ok()) << s.Error;
    EXPECT_EQ(s.Steps[0].Kind, StepKind::SetNow);
    EXPECT_EQ(s.Steps[0].WallSeconds, 1767225601.0);  // a float keeps only 128-s steps here
    EXPECT_EQ(s.Steps[1].Kind, StepKind::AdvanceNow);
    EXPECT_EQ(s.Steps[1].WallSeconds, -3600.5);
}

TEST(SdlScript, QuotedTextKeepsItsSpaces) {
    const ParsedScript s = ParseScript("expect-text \"Canvas/A B\" \"  two  spaces \"\n");
    ASSERT_TRUE(s.Ok()) << s.Error;
    EXPECT_EQ(s.Steps[0].Target, "Canvas/A B");
    EXPECT_EQ(s.Steps[0].Text, "  two  spaces ");
}

TEST(SdlScript, TakesADayLongStepAndRecordEditsTheGameCanLoad) {
    const ParsedScript s = ParseScript(
        "wait 86400\n"
        "set PlayerData.Level 5\n"
        "set GameData.PlayModeType 2\n"
        "set PlayerData.PlayerName \"Ayşe Yılmaz\"\n"
        "set PlayerData.Gold 1e300\n");
    ASSERT_TRUE(s.Ok()) << s.ErrorLine << ": " << s.Error;
    EXPECT_FLOAT_EQ(s.Steps[0].Seconds, kMaxStepSeconds);
    EXPECT_EQ(s.Steps[3].Text, "Ayşe Yılmaz");
}

TEST(SdlScript, RefusesMalformedLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"jump Canvas", "unknown step 'jump'"},
        {"press", "expected: press PATH"},
        {"press A B", "expected: press PATH"},
        {"tap 1 x", "Y must be a number"},
        {"drag Canvas/S 10", "expected: drag"},
        {"drag Canvas/S 10 0 0", "SECONDS must be positive"},
        {"wait -1", "must not be negative"},
        {"wait soon", "SECONDS must be a number"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"screenshot ../x.png", "plain file name"},
        {"press \"Canvas/Open", "unterminated quote"},
        {"wait-until-scene 1_Menu 0", "TIMEOUT must be positive"},
        {"quit now", "expected: quit"},
        {"now -5", "SECONDS must not be negative"},
        {"now", "expected: now SECONDS_SINCE_1970"},
        {"advance-now soon", "SECONDS must be a number"},
        // A step longer than a day holds the run for hours of drawn frames.
        {"wait 86401", "SECONDS must be at most 86400 (a day)"},
        {"drag Canvas/S 10 0 1e6", "SECONDS must be at most 86400"},
        {"wait-until-visible Canvas/S 90000", "TIMEOUT must be at most 86400"},
        // A record edit the game could not load back is refused before anything runs.
        {"set PlayerData.Level 0", "'0' cannot be kept in PlayerData.Level"},
        {"set GameData.PlayModeType 3", "PlayModeType holds 3, which is out of range"},
        {"set GameData.Diff -1", "Diff holds -1, which is out of range"},
        {"set PlayerData.Gold -5", "'-5' is not a non-negative number for Gold"},
        {"set PlayerData.Level 3000000000", "'3000000000' is not in range for Level"},
        {"set GameData.Reward inf", "'inf' is not a number for Reward"},
        {"set PlayerData.TutorialCompleted yes", "'yes' is not true or false"},
        {"set PlayerData.Nope 1", "PlayerData has no member Nope"},
        {"set Player.Gold 1", "no record named Player"},
        {"set StatsData.SoloGameStats 1", "SoloGameStats is not a plain value"},
    };
    for (const Case& c : cases) {
        const ParsedScript s = ParseScript(std::string("wait 1\n# fine\n") + c.text + "\nquit\n");
        EXPECT_FALSE(s.Ok()) << c.text;
        EXPECT_EQ(s.ErrorLine, 3) << c.text;
        EXPECT_NE(s.Error.find(c.error), std::string::npos) << c.text << " -> " << s.Error;
    }
}

}  // namespace
}  // namespace Tesk::Sdl
