#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/score/ScoreCategory.h"

namespace Configuration {

/// One room of the room list: a table picture, the level it opens at and its range of bets.
struct Room {
    std::string Name;
    /// Equal to the room's index in `RoomConfig::Rooms`; the menus index by it.
    int32_t RoomId = 0;
    /// Asset name of the table picture shown in the room list.
    std::string MenuSprite;
    int32_t UnlockLevel = 1;
    int64_t MinBet = 0;
    int64_t MaxBet = 0;
    /// The bet slider's increment; divides both `MinBet` and `MaxBet`.
    int64_t BetStep = 1;
};

/// A `Solo` target score and the multiple of the bet paid for reaching it.
struct ScoreReward {
    int32_t Score = 0;
    float Reward = 0;
};

/// The rooms, in ascending order of stakes, and the two variants' `Solo` target tables, which
/// hold the same number of entries so that a slider position means the same in both.
struct RoomConfig {
    std::vector<Room> Rooms;
    std::vector<ScoreReward> YaztyScoreRewad;
    std::vector<ScoreReward> AmericanScoreReward;

    /// The `RoomId` of the first room whose range holds `bet` (both ends included), or -1.
    int32_t GetRoomIDByBet(int32_t bet) const;
    /// The target table of a rule variant.
    const std::vector<ScoreReward>& GetScoreRewards(Tesk::YatzyType type) const;
};

}  // namespace Configuration
