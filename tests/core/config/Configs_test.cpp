/*
 * Checks how one registered Configs instance serves the static accessors, how a registration is
 * replaced or cleared, and what destroying an instance does to it.
 */
#include "core/config/Configs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Configuration::Configs;

std::unique_ptr<Configs> MakeConfigs(const char* firstAvatar) {
    Configuration::ConfigTables tables;
    tables.RoomTable.Rooms = {Configuration::Room{"Low", 0, "rooms/a", 1, 10, 100, 10}};
    // The dice are listed with id 2 before id 1, so a sort by id visibly changes the order.
    tables.DiceTable.MarketDices = {Configuration::MarketDice{"B", 2, "dice/b", 1, {}, false, {}},
                                    Configuration::MarketDice{"A", 1, "dice/a", 1, {}, false, {}}};
    // The first avatar is the mark that tells which instance an accessor has read.
    tables.ProfileTable.ProfilSprites = {firstAvatar};
    return std::make_unique<Configs>(std::move(tables));
}

class ConfigsTest : public ::testing::Test {
protected:
    // Registration is shared across the process, so it is emptied after each test to keep one
    // test's instance out of the next.
    void TearDown() override { Configs::Clear(); }
};

TEST_F(ConfigsTest, AccessorsReadTheRegisteredInstance) {
    auto first = MakeConfigs("first");
    auto second = MakeConfigs("second");
    Configs::Register(*first);
    EXPECT_EQ(Configs::Instance(), first.get());
    EXPECT_EQ(Configs::ProfileConfig().ProfilSprites[0], "first");
    EXPECT_EQ(Configs::RoomConfig().Rooms.size(), 1u);

    Configs::Register(*second);  // a later registration replaces the earlier one
    EXPECT_EQ(Configs::ProfileConfig().ProfilSprites[0], "second");

    // The save store sorts the registered catalogue in place; every later reader sees it.
    Configs::DiceConfig().SortByDiceId();
    EXPECT_EQ(Configs::DiceConfig().MarketDices[0].DiceId, 1);

    // Both instances are still alive here, so the null pointer comes from Clear and not from a
    // destructor.
    Configs::Clear();
    EXPECT_EQ(Configs::Instance(), nullptr);
}

TEST_F(ConfigsTest, DestroyedInstanceUnregistersItself) {
    auto configs = MakeConfigs("gone");
    auto other = MakeConfigs("kept");
    Configs::Register(*other);
    configs.reset();  // not registered: leaves the current one alone
    EXPECT_EQ(Configs::Instance(), other.get());
    other.reset();
    EXPECT_EQ(Configs::Instance(), nullptr);
}

}  // namespace
