#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "CommandOptions.h"
#include "core/bot/Result.h"
#include "core/dice/DiceCup.h"
#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreSheet.h"

namespace YatzyCli {

/// The required --games N (1..100000000) and the optional --seed S (default 1).
int64_t RequireGames(const Options& options);
uint64_t SeedOption(const Options& options);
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
