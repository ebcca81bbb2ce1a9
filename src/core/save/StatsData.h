#pragma once

#include <cstdint>

#include "core/math/InfNumber.h"
#include "core/save/SaveEnums.h"

namespace Tesk::Save {

/// The player's statistics, kept apart for solo matches and matches against the computer.
class StatsData {
public:
    /// One block of statistics.
    struct StatsHelper {
        int64_t GamesPlayed = 0;
        /// Sum of the win counts that match ends report.
        int64_t GameWin = 0;
        int64_t MaxScore = 0;
        InfNumber GoldEarned;
        /// Highest gold balance seen; equal in both blocks.
        InfNumber MaxGold;
    };

    StatsHelper SoloGameStats;
    StatsHelper MultiplayerGameStats;
    bool Dirty = false;

    /// Counts a started match in the mode's block.
    void OnGameStarted(PlayMode mode);
    /// Adds a finished match's result to the mode's block.
    void AddStats(PlayMode mode, int32_t win, int64_t score, const InfNumber& goldEarned);
    /// Raises both blocks' maximum balance when `gold` exceeds it.
    void SetMaxGold(const InfNumber& gold);

    StatsHelper& BlockFor(PlayMode mode) {
        return mode == PlayMode::Solo ? SoloGameStats : MultiplayerGameStats;
    }
};

}  // namespace Tesk::Save
