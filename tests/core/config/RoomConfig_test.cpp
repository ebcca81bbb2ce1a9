/*
 * Checks the lookup of a room by bet size and the choice of score reward list by game variant.
 */
#include "core/config/RoomConfig.h"

#include <gtest/gtest.h>

namespace {

using Configuration::Room;

TEST(RoomConfigTest, GetRoomIDByBetIncludesBothEnds) {
    Configuration::RoomConfig config;
    // The ranges 100 to 500 and 1000 to 5000 leave a gap, so 501 and 999 belong to no room and
    // give -1.
    config.Rooms = {Room{"Low", 0, "rooms/a", 1, 100, 500, 100},
                    Room{"High", 1, "rooms/b", 5, 1000, 5000, 500}};
    const struct {
        int32_t bet;
        int32_t room;
    } cases[] = {{100, 0},  {500, 0},  {300, 0},   {1000, 1}, {5000, 1},  {99, -1},
                 {501, -1}, {999, -1}, {5001, -1}, {0, -1},   {-100, -1}, {INT32_MAX, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(config.GetRoomIDByBet(c.bet), c.room) << "bet " << c.bet;
    }
    EXPECT_EQ(Configuration::RoomConfig{}.GetRoomIDByBet(100), -1);
}

TEST(RoomConfigTest, EachVariantReadsItsOwnTargets) {
    Configuration::RoomConfig config;
    config.YaztyScoreRewad = {{150, 1.2f}};
    config.AmericanScoreReward = {{180, 1.3f}};
    // The different scores, 150 and 180, show which list was read.
    EXPECT_EQ(config.GetScoreRewards(Tesk::YatzyType::Yatzy)[0].Score, 150);
    EXPECT_EQ(config.GetScoreRewards(Tesk::YatzyType::Yahtzee)[0].Score, 180);
}

}  // namespace
