#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Configuration {
struct RoomConfig;
struct DiceConfig;
}  // namespace Configuration

namespace Tesk {

/// What reaching a level opens: the rooms of the room list and the dice skins of the store
/// whose unlock level it is, by their table names in table order.
struct LevelUnlocks {
    std::vector<std::string> Rooms;
    std::vector<std::string> Dice;

    bool Empty() const { return Rooms.empty() && Dice.empty(); }
};

LevelUnlocks UnlocksAt(int32_t level, const Configuration::RoomConfig& rooms,
                       const Configuration::DiceConfig& dice);

}  // namespace Tesk
