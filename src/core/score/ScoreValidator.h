#pragma once

#include <array>
#include <cstdint>

#include "core/score/ScoreCategory.h"

namespace Tesk {

/// The category checks of both rule variants, stateless, on a hand's face counts with the
/// variant given: every caller (a sheet, the bot, the steered roll) judges by its own variant.
class ScoreValidator {
public:
    using Counts = std::array<int32_t, 6>;

    /// The best score of each category under the Scandinavian rules; 0 outside 1..15.
    static int32_t CategoryMaxScore(ScoreCategory category);

    static int32_t CheckDigits(const Counts& c, int32_t digit);
    static int32_t CheckPairs(const Counts& c, int32_t pairCount);
    /// `sum` is the sum of the hand's dice, which the American rule scores.
    static int32_t CheckOfAKind(const Counts& c, int32_t count, int32_t sum, YatzyType type);
    static int32_t CheckSmallStraight(const Counts& c, YatzyType type);
    static int32_t CheckLargeStraight(const Counts& c, YatzyType type);
    static int32_t CheckFullHouse(const Counts& c, YatzyType type);
    static int32_t CheckYatzy(const Counts& c);

    /// What a five-dice hand scores in `category` under `type`; 0 for anything outside 1..15.
    static int32_t Evaluate(ScoreCategory category, const Counts& c, int32_t sum, YatzyType type);
};

}  // namespace Tesk
