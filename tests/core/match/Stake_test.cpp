#include "core/match/Stake.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/config/DiceConfig.h"
#include "core/config/RoomConfig.h"
#include "core/match/LevelUnlocks.h"
#include "core/save/GameData.h"
#include "core/save/PlayerData.h"
#include "support/RecordingEvents.h"

namespace Tesk {
namespace {

using Save::PlayMode;

Configuration::RoomConfig TwoRooms() {
    Configuration::RoomConfig rooms;
    rooms.Rooms = {{"Kitchen", 0, "rooms/a", 1, 10, 500, 10},
                   {"Cafe", 1, "rooms/b", 3, 1000, 5000, 100}};
    return rooms;
}

TEST(Stake, TakesTheBetAndRaisesTheStartOrTakesNothing) {
    const Configuration::RoomConfig rooms = TwoRooms();
    Testing::RecordingEvents events;
    Save::PlayerData player;
    player.AttachEvents(&events.Bus);
    player.Gold = InfNumber(1500);
    Save::GameData game;
    game.PlayModeType = PlayMode::Multi;
    game.GameYatzyType = YatzyType::Yatzy;
    game.Bet = InfNumber(1000);

    EXPECT_TRUE(TakeStake(game, player, &rooms, &events.Bus));
    EXPECT_EQ(InfNumber::ToInt(player.Gold), 500);
    EXPECT_EQ(events.Raised,
              (std::vector<Events::GameEvent>{
                  Events::GoldChanged{Analytics::ItemTypes::EnterMatch, InfNumber(-1000.0)},
                  Events::MatchStarted{PlayMode::Multi, YatzyType::Yatzy, 1, InfNumber(1000)}}));

    // 500 cannot pay 1000: nothing is taken and nothing raised.
    events.Raised.clear();
    EXPECT_FALSE(CanPayStake(game, player));
    EXPECT_FALSE(TakeStake(game, player, &rooms, &events.Bus));
    EXPECT_EQ(InfNumber::ToInt(player.Gold), 500);
    EXPECT_TRUE(events.Raised.empty());

    // Exactly the bet pays it, down to nothing; without the tables the room reads 0.
    game.Bet = InfNumber(500);
    EXPECT_TRUE(TakeStake(game, player, nullptr, &events.Bus));
    EXPECT_TRUE(player.Gold.EqualZero());
    EXPECT_EQ(events.Raised.back(), Events::GameEvent(Events::MatchStarted{
                                        PlayMode::Multi, YatzyType::Yatzy, 0, InfNumber(500)}));
}

TEST(LevelUnlocks, NamesTheRoomsAndSkinsOfExactlyThatLevel) {
    Configuration::DiceConfig dice;
    dice.MarketDices = {{"Ivory", 0, "d/0", 1, InfNumber(0), false, {}},
                        {"Mint", 1, "d/1", 3, InfNumber(3), true, {}},
                        {"Oak", 2, "d/2", 4, InfNumber(100), false, {}},
                        {"Clover", 3, "d/3", 4, InfNumber(7), true, {}}};
    const Configuration::RoomConfig rooms = TwoRooms();
    const LevelUnlocks three = UnlocksAt(3, rooms, dice);
    EXPECT_EQ(three.Rooms, std::vector<std::string>{"Cafe"});
    EXPECT_EQ(three.Dice, std::vector<std::string>{"Mint"});
    EXPECT_EQ(UnlocksAt(4, rooms, dice).Dice, (std::vector<std::string>{"Oak", "Clover"}));
    EXPECT_TRUE(UnlocksAt(4, rooms, dice).Rooms.empty());
    EXPECT_TRUE(UnlocksAt(2, rooms, dice).Empty());
    EXPECT_TRUE(UnlocksAt(5, rooms, dice).Empty());
}

}  // namespace
}  // namespace Tesk
