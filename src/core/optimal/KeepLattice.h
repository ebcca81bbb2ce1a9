#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/score/ScoreValidator.h"

namespace Tesk {

/// Every multiset of zero to five faces once (462 of them), smallest first: the dice a player
/// may hold, the five-dice ones being the 252 distinct hands. Holding K and rolling one more die
/// reaches `Add[f]` with chance 1/6 each, so a held multiset's value is the mean of its six
/// one-die extensions, and the best hold within a hand is found by removing one die at a time.
class KeepLattice {
public:
    using Counts = ScoreValidator::Counts;

    static constexpr size_t kKeeps = 462;
    static constexpr size_t kHands = 252;
    /// Index of the first five-dice hand; hands are `kFirstHand` .. `kKeeps` - 1.
    static constexpr size_t kFirstHand = kKeeps - kHands;
    static constexpr int16_t kNone = -1;

    struct Entry {
        Counts Faces{};
        int32_t Size = 0;
        int32_t Sum = 0;
        /// The multiset with one more die of face f + 1; `kNone` for a five-dice hand.
        std::array<int16_t, 6> Add{};
        /// The multiset with one die of face f + 1 fewer; `kNone` where there is none.
        std::array<int16_t, 6> Remove{};
    };

    /// The one lattice (built on first use, thread-safe).
    static const KeepLattice& Get();

    const Entry& operator[](size_t keep) const { return _entries[keep]; }
    /// The index of a multiset given by its face counts (at most five dice in all).
    size_t IndexOf(const Counts& faces) const;
    /// The chance of each hand in a roll of five fresh dice, by hand (index - `kFirstHand`).
    const std::array<double, kHands>& RollChance() const { return _rollChance; }

private:
    KeepLattice();

    std::array<Entry, kKeeps> _entries{};
    // Counts written in base 6 -> index.
    std::array<int16_t, 46656> _indexOfCode{};
    std::array<double, kHands> _rollChance{};
};

}  // namespace Tesk
