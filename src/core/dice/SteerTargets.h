#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/save/SaveEnums.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

/// What a steered roll reads of the match besides its arguments: the game record's mode and
/// difficulty, the player record's `Lucky` flag, and whether the tutorial is running.
struct SteerSettings {
    Save::PlayMode Mode = Save::PlayMode::Solo;
    Save::Difficulty Diff = Save::Difficulty::Easy;
    bool Lucky = false;
    bool IsTutorial = false;
};

/// One category a steered roll may aim at, with its share of the lottery.
struct SteerTarget {
    /// The ticket's value, 1..8: the target's place in `kSteerTargets`, plus one.
    int32_t TicketValue;
    ScoreCategory Category;
    int32_t Tickets;
};

/// The targets in the order their tickets are added. Upper categories and Chance are never
/// aimed at; the same eight serve both variants, so an American sheet, which never records the
/// pairs, always leaves them eligible.
inline constexpr std::array<SteerTarget, 8> kSteerTargets = {{
    {1, ScoreCategory::Yatzy, 2},
    {2, ScoreCategory::SmallStraight, 4},
    {3, ScoreCategory::LargeStraight, 3},
    {4, ScoreCategory::FullHouse, 4},
    {5, ScoreCategory::FourOfAKind, 3},
    {6, ScoreCategory::ThreeOfAKind, 4},
    {7, ScoreCategory::TwoPairs, 4},
    {8, ScoreCategory::OnePair, 5},
}};

/// The order in which the candidate search visits the targets (and draws the generated hands).
inline constexpr std::array<ScoreCategory, 8> kCandidateOrder = {
    ScoreCategory::OnePair,       ScoreCategory::TwoPairs,  ScoreCategory::ThreeOfAKind,
    ScoreCategory::FourOfAKind,   ScoreCategory::FullHouse, ScoreCategory::LargeStraight,
    ScoreCategory::SmallStraight, ScoreCategory::Yatzy,
};

/// The place of a target in `kSteerTargets`, or -1 for a category that is never aimed at.
int32_t SteerTargetIndex(ScoreCategory category);

/// The chance value a of a steered roll with `freeDice` dice rolled (1..5): the roll is
/// steered when a draw from 0..99 is at most a, so (a + 1) in 100 for a in 0..99 and never for
/// a negative a. Beginners (levels 1 to 5) get more help; the opponent (`isBot`) gets none
/// below level 5 beyond the one roll in a hundred, more from level 5 and most from level 50.
/// `Lucky` favours the player and halves the opponent's value.
int32_t SteerChance(const SteerSettings& settings, int32_t userLevel, int32_t freeDice, bool isBot);

/// Bit i set when five dice (encoded base 6, first die most significant, face - 1 per digit)
/// score more than 0 in `kSteerTargets[i]` under `type`. Built once from the category checks.
const std::array<uint8_t, 7776>& SteerTargetMasks(YatzyType type);

/// The candidate table of a steered roll: for each target category with at least one
/// candidate, the candidates, each the values for the rolled dice in cup order. A category
/// without candidates has no entry.
class CandidateTable {
public:
    /// How many dice each candidate gives values for (0 when nothing is rolled).
    int32_t RolledCount() const { return _rolled; }
    /// Whether the category has an entry (at least one candidate).
    bool Has(ScoreCategory category) const { return Count(category) > 0; }
    size_t Count(ScoreCategory category) const;
    bool Empty() const;
    /// Candidate `i` of the category, in the table's order; empty when there is none.
    std::vector<int32_t> Values(ScoreCategory category, size_t i) const;
    /// Every candidate of the category, in order.
    std::vector<std::vector<int32_t>> AllValues(ScoreCategory category) const;

private:
    friend class DiceRoller;
    void Clear(int32_t rolled);
    /// Candidate `i` of target `t` as its values in base 6, first value most significant.
    uint32_t Code(size_t t, size_t i) const;

    // With nothing locked each open target has one generated hand. Otherwise every assignment
    // of the rolled dice is a candidate of each open target it completes, so the lists are kept
    // as one set of target flags per assignment: filing a hand under several lists would cost
    // more than the rest of a steered roll together. An assignment's index is its code.
    std::array<uint16_t, 8> _generated{};  // by index into kSteerTargets
    std::array<uint8_t, 1296> _completes{};
    uint32_t _assignments = 0;
    std::array<uint16_t, 8> _count{};
    int32_t _rolled = 0;
};

/// Decodes `count` values 1..6 from a base-6 code, first value most significant.
template <typename Out>
void DecodeSteerValues(uint32_t code, int32_t count, Out&& out) {
    uint32_t scale = 1;
    for (int32_t i = 1; i < count; ++i) {
        scale *= 6;
    }
    for (int32_t i = 0; i < count; ++i) {
        out(static_cast<int32_t>(code / scale) + 1);
        code %= scale;
        scale /= 6;
    }
}

}  // namespace Tesk
