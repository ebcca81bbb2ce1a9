#include "core/config/RoomConfig.h"

namespace Configuration {

int32_t RoomConfig::GetRoomIDByBet(int32_t bet) const {
    for (const Room& room : Rooms) {
        if (room.MinBet <= bet && bet <= room.MaxBet) {
            return room.RoomId;
        }
    }
    return -1;
}

const std::vector<ScoreReward>& RoomConfig::GetScoreRewards(Tesk::YatzyType type) const {
    return type == Tesk::YatzyType::Yahtzee ? AmericanScoreReward : YaztyScoreRewad;
}

}  // namespace Configuration
