#include "core/match/LevelUnlocks.h"

#include "core/config/DiceConfig.h"
#include "core/config/RoomConfig.h"

namespace Tesk {

LevelUnlocks UnlocksAt(int32_t level, const Configuration::RoomConfig& rooms,
                       const Configuration::DiceConfig& dice) {
    LevelUnlocks unlocks;
    for (const Configuration::Room& room : rooms.Rooms) {
        if (room.UnlockLevel == level) {
            unlocks.Rooms.push_back(room.Name);
        }
    }
    for (const Configuration::MarketDice& skin : dice.MarketDices) {
        if (skin.UnlockLevel == level) {
            unlocks.Dice.push_back(skin.Name);
        }
    }
    return unlocks;
}

}  // namespace Tesk
