#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "CommandOptions.h"
#include "Input.h"
#include "core/bot/Result.h"
#include "core/dice/DiceCup.h"
#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreSheet.h"

namespace YatzyCli {

/// A simulated season's totals as its summary reads them, whoever played the games.
struct SeasonTally {
    void Add(int32_t total, bool upperBonus, bool yatzy) {
        sum += total;
        sumSquares += static_cast<double>(total) * total;
        low = std::min(low, total);
        high = std::max(high, total);
        bonuses += upperBonus ? 1 : 0;
        yatzies += yatzy ? 1 : 0;
    }
    /// The mean, the spread, the range and the two rates of `games` games.
    void WriteTo(Json& out, int64_t games) const {
        const auto n = static_cast<double>(games);
        const double mean = sum / n;
        out["mean"] = mean;
        out["stddev"] = std::sqrt(std::max(0.0, sumSquares / n - mean * mean));
        out["min"] = low;
        out["max"] = high;
        out["upperBonusRate"] = static_cast<double>(bonuses) / n;
        out["yatzyRate"] = static_cast<double>(yatzies) / n;
    }
    /// Games a second since the tally began.
    double GamesPerSecond(int64_t games) const {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return seconds > 0 ? std::round(static_cast<double>(games) / seconds) : 0.0;
    }

    double sum = 0.0;
    double sumSquares = 0.0;
    int32_t low = std::numeric_limits<int32_t>::max();
    int32_t high = std::numeric_limits<int32_t>::min();
    int64_t bonuses = 0;
    int64_t yatzies = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

/// --rules game|standard (default game); the standard rules are the American sheet's.
Tesk::OptimalRules RulesOption(const Options& options, Tesk::YatzyType type);
/// The table of optimal play, from the cache in --data-dir (default: the game's data folder),
/// solved and cached there on first use.
Tesk::OptimalTable OptimalTableFor(const Options& options, Tesk::YatzyType type,
                                   Tesk::OptimalRules rules);

/// The cup's faces in cup order.
std::array<int32_t, 5> FacesOf(const Tesk::DiceCup& cup);

/// Weighs the bot's decisions against optimal play: each one's loss is what the best choice
/// is worth minus what the bot's is, both followed by optimal play.
struct LossMeter {
    explicit LossMeter(const Tesk::OptimalTable& table) : advisor(table) {}

    void BeginTurn(const Tesk::ScoreSheet& sheet) {
        advisor.BeginTurn(Tesk::OptimalState::Of(sheet));
    }
    void Weigh(const Tesk::DiceCup& cup, const Tesk::Result& r);

    Tesk::OptimalAdvisor advisor;
    int64_t decisions = 0;
    double total = 0.0;
};

}  // namespace YatzyCli
