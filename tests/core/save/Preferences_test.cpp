#include "core/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>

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
    JsonFilePreferences again(file);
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
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "prefs.json.damaged"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "prefs.json"));
}

}  // namespace
}  // namespace Tesk
