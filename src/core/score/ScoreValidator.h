#pragma once

#include <array>
#include <cstdint>

#include "core/score/Keep.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

/// The category checks of both rule variants, stateless. The overloads without a variant follow
/// `ScoreValidator::Type`, which the match sets once before its first score; the overloads on
/// bare face counts let the computer opponent evaluate hands without building them.
class ScoreValidator {
public:
    /// The variant of the running match.
    static inline YatzyType Type = YatzyType::Yatzy;

    using Counts = std::array<int32_t, 6>;

    static int32_t CheckDigits(const Keep& keep, int32_t digit);
    static int32_t CheckPairs(const Keep& keep, int32_t pairCount);
    static int32_t CheckOfAKind(const Keep& keep, int32_t count);
    static int32_t CheckSmallStraight(const Keep& keep);
    static int32_t CheckLargeStraight(const Keep& keep);
    static int32_t CheckFullHouse(const Keep& keep);
    static int32_t CheckChance(const Keep& keep);
    static int32_t CheckYatzy(const Keep& keep);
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
