/*
 * Exercises picking an avatar by index, where the list for one gender is followed by the general
 * list as if they were one range. The fixture fills the lists with numbered names, so a result
 * such as g0 shows both the list and the place it came from. Warnings caught from the log tell a
 * valid lookup from a fallback.
 */
#include "core/config/ProfileConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/log/Log.h"

namespace {

std::vector<std::string> Names(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(std::string(prefix) + std::to_string(i));
    }
    return names;
}

class ProfileConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        config.ProfilSprites = Names("p", 3);
        config.MaleSprites = Names("m", 6);
        config.FemaleSprites = Names("f", 5);
        config.GeneralSprites = Names("g", 4);
        Tesk::Log::SetSink([this](Tesk::LogLevel level, std::string_view text) {
            if (level == Tesk::LogLevel::Warning) {
                warnings.emplace_back(text);
            }
        });
    }
    // The sink captured this fixture's pointer, so it is removed before the fixture is destroyed.
    void TearDown() override { Tesk::Log::SetSink({}); }

    Configuration::ProfileConfig config;
    std::vector<std::string> warnings;
};

TEST_F(ProfileConfigTest, RandomIndexCoversTheGenderListThenTheGeneralList) {
    Tesk::Random random(42);
    for (const auto& [male, count] : {std::pair{true, 10}, {false, 9}}) {
        std::set<int32_t> seen;
        // With at most ten possible indices, 2000 draws make missing one practically impossible.
        for (int i = 0; i < 2000; ++i) {
            seen.insert(config.RandomIndexForGender(male, random));
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(count)) << "male " << male;
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), count - 1);
    }
}

TEST_F(ProfileConfigTest, SpriteAtIndexReadsTheGenderListThenTheGeneralList) {
    // Male index 6 passes the six male names and lands on g0; female index 8 less five gives g3.
    const struct {
        int32_t index;
        bool male;
        const char* sprite;
    } cases[] = {{0, true, "m0"},  {5, true, "m5"},  {6, true, "g0"},  {9, true, "g3"},
                 {0, false, "f0"}, {4, false, "f4"}, {5, false, "g0"}, {8, false, "g3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(config.GetSpriteAtIndex(c.index, c.male), c.sprite)
            << c.index << (c.male ? " male" : " female");
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProfileConfigTest, OutOfRangeIndexFallsBackWithAWarning) {
    EXPECT_EQ(config.GetSpriteAtIndex(10, true), "m0");
    EXPECT_EQ(config.GetSpriteAtIndex(-1, false), "f0");
    EXPECT_EQ(config.GetSpriteAtIndex(INT32_MAX, false), "f0");
    config.MaleSprites.clear();
    // Without male names the range is the four general ones, 0 to 3, so 4 falls back to g0.
    EXPECT_EQ(config.GetSpriteAtIndex(4, true), "g0");
    config.GeneralSprites.clear();
    EXPECT_EQ(config.GetSpriteAtIndex(0, true), "");

    EXPECT_EQ(config.GetProfilSprite(2), "p2");
    EXPECT_EQ(config.GetProfilSprite(3), "p0");
    // Five lookups by gender and GetProfilSprite(3) warn, while GetProfilSprite(2) is in range.
    EXPECT_EQ(warnings.size(), 6u);
}

}  // namespace
