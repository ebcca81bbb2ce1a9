/*
 * Parses a small dice catalogue from JSON, sorts it by id and looks dice up, checking that each
 * entry stays whole.
 */
#include "core/config/DiceConfig.h"

#include <gtest/gtest.h>

#include "core/config/ConfigLoader.h"

namespace {

TEST(DiceConfigTest, CatalogueAuthoredOutOfOrderIsSortedByTheSaveStore) {
    const auto loaded = Configuration::ParseDiceConfig(R"({"MarketDices": [
        {"Name": "Three", "DiceId": 3, "Sprite": "dice/c", "UnlockLevel": 1, "UnlockPrice": 900},
        {"Name": "One", "DiceId": 1, "Sprite": "dice/a", "UnlockLevel": 1, "UnlockPrice": 0},
        {"Name": "Two", "DiceId": 2, "Sprite": "dice/b", "UnlockLevel": 1,
         "UnlockPrice": {"ads": 2}}
    ]})");
    // Stops the test on a parse failure, since Value is read next.
    ASSERT_TRUE(loaded) << loaded.Error();
    Configuration::DiceConfig config = loaded.Value();
    ASSERT_EQ(config.MarketDices.front().DiceId, 3);  // the loader keeps the authored order

    config.SortByDiceId();
    std::vector<std::string> names;
    for (const auto& d : config.MarketDices) {
        names.push_back(d.Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
    // After the sort, index 1 holds Two, whose price was an ads object rather than a number.
    EXPECT_TRUE(config.MarketDices[1].IsUnlockableAds);  // fields move with their skin

    // FindDice gives null for an unknown id, so this must hold before the pointer is used.
    ASSERT_NE(config.FindDice(3), nullptr);
    EXPECT_EQ(config.FindDice(3)->Name, "Three");
    EXPECT_EQ(config.FindDice(4), nullptr);
}

}  // namespace
