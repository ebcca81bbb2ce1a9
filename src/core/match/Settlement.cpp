#include "core/match/Settlement.h"

#include <cmath>
#include <limits>

#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/save/PlayerData.h"
#include "core/save/StatsData.h"

namespace Tesk {
namespace {

// Twice this still fits the 64-bit payout, and every whole number up to it is exact in a
// double.
constexpr double kLargestStake = 9007199254740992.0;  // 2^53

int64_t WholeStake(const InfNumber& bet) {
    if (bet.IsNegative() || bet.EqualZero()) {
        return 0;
    }
    if (bet.CompareTo(std::numeric_limits<int32_t>::max()) <= 0) {
        return InfNumber::ToInt(bet);
    }
    const double value = bet.RawPrecision() * std::pow(10.0, bet.RawExponent());
    if (!std::isfinite(value) || value >= kLargestStake) {
        return static_cast<int64_t>(kLargestStake);
    }
    return static_cast<int64_t>(value);
}

int64_t SoloPayout(float reward, int64_t stake) {
    if (!std::isfinite(reward) || reward <= 0.0f) {
        return 0;
    }
    const float gold = reward * static_cast<float>(stake);
    // Past 2^62 the float no longer converts safely; no table comes near it.
    constexpr float kCeiling = 4.611686e18f;
    return gold >= kCeiling ? static_cast<int64_t>(kCeiling) : static_cast<int64_t>(gold);
}

}  // namespace

Settlement DecideSettlement(const MatchTotals& totals) {
    Settlement s;
    MatchResult& r = s.Result;
    s.Mode = totals.Mode;
    r.Scores[0] = totals.PlayerTotal;
    const int64_t stake = WholeStake(totals.Bet);
    r.Stake = stake;
    if (totals.Mode != Save::PlayMode::Solo) {
        r.Scores[1] = totals.OpponentTotal;
        if (totals.PlayerTotal > totals.OpponentTotal) {
            r.Winner = 0;
            r.Xp = 20;
            r.Gold = 2 * stake;
        } else if (totals.PlayerTotal < totals.OpponentTotal) {
            r.Winner = 1;
            r.Xp = 5;
        } else {
            r.Winner = -1;
            r.Xp = 10;
            r.Gold = stake;
        }
        return s;
    }
    r.Target = totals.Target;
    if (totals.PlayerTotal < totals.Target) {
        r.Winner = 1;
        r.Xp = 5;
    } else {
        r.Winner = 0;
        r.Xp = 10;
        r.Gold = SoloPayout(totals.Reward, stake);
    }
    r.Multiplier = totals.Reward;
    return s;
}

void ReportOutcome(const Settlement& settlement, Events::EventBus* bus) {
    Events::Raise(bus, Events::MatchSettled{settlement.Mode, settlement.Result.Winner});
}

void PayGold(const Settlement& settlement, Save::PlayerData& player) {
    if (settlement.Result.Gold > 0) {
        player.ChangeGold(InfNumber(static_cast<double>(settlement.Result.Gold)),
                          Analytics::ItemTypes::EndGame);
    }
}

int32_t RecordProgress(const Settlement& settlement, Save::PlayMode mode, Save::PlayerData& player,
                       Save::StatsData& stats) {
    const MatchResult& r = settlement.Result;
    stats.AddStats(mode, r.Winner == 0 ? 1 : 0, r.Scores[0],
                   InfNumber(static_cast<double>(r.Gold)));
    const int32_t before = player.Level;
    player.ChangeExp(r.Xp);
    return player.Level != before ? player.Level : 0;
}

}  // namespace Tesk
