#include "core/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Tesk {
namespace {

TEST(JsonFilePreferencesTest, ValuesSurviveAndDamageIsSetAside) {
    Testing::TempDir dir;
    const auto file = dir.Path / "prefs.json";
    {
        JsonFilePreferences prefs(file);
        prefs.SetInt("FirstTime", 1);
        prefs.SetString("Language", "tr-TR");
        prefs.SetFloat("Volume", 0.5f);
        prefs.Save();
    }
    std::ofstream(dir.Path / "prefs.json.tmp") << "{\"cut";  // a save cut short by a crash
    JsonFilePreferences again(file);
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "prefs.json.tmp"));
    EXPECT_EQ(again.GetInt("FirstTime"), 1);
    EXPECT_EQ(again.GetString("Language"), "tr-TR");
    EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(again.GetInt("Language", 7), 7);  // a value of another type reads as absent

    std::ofstream(file) << "{\"FirstTime\": 1,";  // cut short
    Testing::LogCapture log;
    JsonFilePreferences damaged(file);
    EXPECT_EQ(damaged.GetInt("FirstTime"), 0);
    EXPECT_EQ(log.Errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "prefs.json.damaged"));

    JsonFilePreferences readOnly(dir.Path / "prefs.json.damaged", true);
    readOnly.SetInt("FirstTime", 1);
    readOnly.Save();
    std::ifstream kept(dir.Path / "prefs.json.damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"FirstTime\": 1,");
}

// Damaged preferences were set aside but never written afresh, so every later start logged the
// same damage again; a second damage overwrote the first set-aside copy.
TEST(JsonFilePreferencesTest, DamageIsReportedOnceAndEveryDamagedCopyIsKept) {
    Testing::TempDir dir;
    const auto file = dir.Path / "prefs.json";
    Testing::LogCapture log;
    for (int copy = 1; copy <= 2; ++copy) {
        std::ofstream(file) << "[not an object " << copy << "]";
        JsonFilePreferences damaged(file);
        JsonFilePreferences next(file);
        EXPECT_EQ(log.Errors.size(), static_cast<size_t>(copy));
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "prefs.json.damaged"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "prefs.json.damaged.2"));

    // A FIFO at the name would have blocked the start for good.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    JsonFilePreferences fifo(file);
    EXPECT_EQ(log.Errors.size(), 3u);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// A foreign entry nested 66,000 deep overflowed the stack as it was kept as text, at every start
// and before the file could be set aside.
TEST(JsonFilePreferencesTest, ADeeplyNestedFileIsDamageSetAsideAndWrittenAfresh) {
    Testing::TempDir dir;
    const auto file = dir.Path / "prefs.json";
    const auto nested = [](size_t depth) {
        return R"({"FirstTime": 1, "x": )" + std::string(depth, '[') + std::string(depth, ']') +
               "}";
    };
    const std::string deep = nested(66000);
    std::ofstream(file) << deep;
    Testing::LogCapture log;
    {
        JsonFilePreferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("FirstTime"));
        ASSERT_EQ(log.Errors.size(), 1u);
        EXPECT_NE(log.Errors[0].find("(nested deeper than 64 levels at byte 86)"),
                  std::string::npos)
            << log.Errors[0];
        prefs.SetInt("Sound", 1);
        prefs.Save();
    }
    std::ifstream aside(dir.Path / "prefs.json.damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), deep);
    JsonFilePreferences next(file);
    EXPECT_EQ(next.GetInt("Sound"), 1);
    EXPECT_EQ(log.Errors.size(), 1u);

    // At the limit the entry is the game's to keep.
    const auto atLimit = JsonFilePreferences::Parse(nested(63));
    ASSERT_TRUE(atLimit) << atLimit.Error();
    EXPECT_EQ(atLimit.Value().Foreign.at("x").size(), 126u);
    EXPECT_FALSE(JsonFilePreferences::Parse(nested(64)));
}

TEST(JsonFilePreferencesTest, EntriesOfOtherTypesSurviveARewrite) {
    Testing::TempDir dir;
    const auto file = dir.Path / "prefs.json";
    std::ofstream(file) << R"({"FirstTime": 1, "Flag": true, "Big": 9000000000, "List": [1, "a"],
                                "Nested": {"x": null}, "Huge": 1e300, "Name": "Tuğçe"})";
    {
        JsonFilePreferences prefs(file);
        EXPECT_EQ(prefs.GetInt("Big", -1), -1);  // out of range: reads as absent, as before
        EXPECT_FALSE(prefs.HasKey("Flag"));
        prefs.SetInt("FixSaveGame", 1);
        prefs.SetInt("Flag", 3);  // the game's own value replaces the foreign one
        prefs.Save();
    }
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    auto contents = JsonFilePreferences::Parse(text);
    ASSERT_TRUE(contents) << contents.Error();
    const auto& foreign = contents.Value().Foreign;
    EXPECT_EQ(foreign.at("Big"), "9000000000");
    EXPECT_EQ(foreign.at("List"), R"([1,"a"])");
    EXPECT_EQ(foreign.at("Nested"), R"({"x":null})");
    EXPECT_EQ(foreign.at("Huge"), "1e+300");
    EXPECT_FALSE(foreign.contains("Flag"));
    EXPECT_EQ(std::get<int32_t>(contents.Value().Values.at("Flag")), 3);
    EXPECT_EQ(std::get<int32_t>(contents.Value().Values.at("FixSaveGame")), 1);
    EXPECT_EQ(std::get<std::string>(contents.Value().Values.at("Name")), "Tuğçe");
}

}  // namespace
}  // namespace Tesk
