#pragma once

#include <cstdint>

#include "core/score/Keep.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

/// What a decision is: score a category now, or hold some dice and roll again.
enum class ResultType : int32_t {
    Pick = 0,
    Reroll = 1,
    Undefined = 2,
};

/// The running values of one single-roll evaluation of the bot.
struct RunningEvaluation {
    int32_t ActiveCount = 0;
    double LargestResult = 0.0;
};

/// One decision of the bot, or one option it evaluated. It borrows its hand: the bot's hands
/// are refilled on every decision, so a result is valid until the bot's next decision.
struct Result {
    /// A category's points, or the mean points expected from holding `KeepInfo`.
    double Value = 0.0;
    ScoreCategory Category = ScoreCategory::Undefined;
    /// The dice to hold (for a reroll) or the evaluated hand; may be none for a pick.
    const Keep* KeepInfo = nullptr;
    ResultType Type = ResultType::Undefined;
    /// True while the result belongs to the bot's current single-roll evaluation.
    bool Active = false;

    Result() = default;
    Result(ScoreCategory cat, double score) : Value(score), Category(cat) {}

    /// Stores an evaluated value and counts it into the running evaluation.
    void Set(double score, RunningEvaluation& running) {
        Value = score;
        Active = true;
        ++running.ActiveCount;
        if (score > running.LargestResult) {
            running.LargestResult = score;
        }
    }
};

}  // namespace Tesk
