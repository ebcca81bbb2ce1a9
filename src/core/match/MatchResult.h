#pragma once

#include <array>
#include <cstdint>

namespace Tesk {

/// The outcome of a settled match, as the end panel shows it.
struct MatchResult {
    /// 0 the player won, 1 the opponent won (or the solo target was missed), -1 a tie.
    int32_t Winner = 0;
    /// [0] the player's grand total, [1] the opponent's (0 in a solo match).
    std::array<int32_t, 2> Scores{0, 0};
    /// The solo target score; 0 against the computer.
    int32_t Target = 0;
    /// Gold paid to the player.
    int64_t Gold = 0;
    /// The bet taken when the match started, as a whole number of gold (0 in the tutorial).
    int64_t Stake = 0;
    /// Experience paid.
    int32_t Xp = 0;
    /// The solo reward multiplier; 0 against the computer.
    float Multiplier = 0.0f;
    /// The level the match's experience raised the player to; 0 when the level stayed.
    int32_t LevelReached = 0;

    /// What the match did to the gold, the stake counted: the payout less the bet.
    int64_t NetGold() const { return Gold - Stake; }
};

}  // namespace Tesk
