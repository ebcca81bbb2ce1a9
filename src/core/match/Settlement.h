#pragma once

#include <cstdint>

#include "core/match/MatchResult.h"
#include "core/math/InfNumber.h"
#include "core/save/SaveEnums.h"

namespace Tesk::Events {
class EventBus;
}

namespace Tesk::Save {
class PlayerData;
class StatsData;
}  // namespace Tesk::Save

namespace Tesk {

/// What decides a finished match: its mode, both totals and the stake of the game record.
struct MatchTotals {
    Save::PlayMode Mode = Save::PlayMode::Solo;
    int32_t PlayerTotal = 0;
    /// Ignored in a solo match.
    int32_t OpponentTotal = 0;
    InfNumber Bet{10.0};
    /// The solo target score and its gold multiplier.
    int32_t Target = 0;
    float Reward = 0.0f;
};

/// A decided match: the result the panel shows and the mode it was played in.
struct Settlement {
    MatchResult Result;
    /// The totals' mode (every mode but Solo is a match against the computer).
    Save::PlayMode Mode = Save::PlayMode::Solo;
};

/// The economy of a match end. Against the computer a win pays twice the bet and 20
/// experience, a tie the bet and 10, a loss nothing and 5; alone, reaching the target pays the
/// bet times the multiplier (in single precision, truncated) and 10, missing it nothing and 5.
///
/// The stake is worked on as a whole number of gold. A negative or unreadable stake pays
/// nothing, and a stake past 2^31 - 1 is paid in full rather than refused: the player staked
/// that gold, so the rules apply to it whatever its size.
Settlement DecideSettlement(const MatchTotals& totals);

/// Raises the match's outcome (`Events::MatchSettled`) on `bus`; none raises nothing.
void ReportOutcome(const Settlement& settlement, Events::EventBus* bus);

/// Pays the gold (no call at all for 0, so no income is reported).
void PayGold(const Settlement& settlement, Save::PlayerData& player);

/// Counts the result in the mode's statistics (1 for a player win, 0 otherwise, a tie
/// included) and pays the experience, which may raise the level: returns the level it raised
/// the player to, 0 when it stayed.
int32_t RecordProgress(const Settlement& settlement, Save::PlayMode mode, Save::PlayerData& player,
                       Save::StatsData& stats);

}  // namespace Tesk
