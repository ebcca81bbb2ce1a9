#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Tesk {

class DiceCup;

/// A hand of dice: the faces in the order they were added, their cup positions, and a count per
/// face. The category checks read `Counts`; the rules that sum the dice sum `Die`.
struct Keep {
    /// Entry f - 1 is how many dice of the hand show face f.
    std::array<int32_t, 6> Counts{};
    std::vector<int32_t> Die;
    /// Cup position (0..4) of the die at the same place in `Die`.
    std::vector<int32_t> Indexes;

    /// All five dice of a cup, in cup order.
    static Keep Create(const DiceCup& diceCup);
    /// A five-entry working hand, only ever refilled through `Set(die)`.
    static Keep CreateTempKeep();
    /// A hand shaped by keep mask k (bit n = cup position n), listed from the highest bit down;
    /// faces stay 0 until `Set(diceCup, k)` fills them.
    static Keep Create(int32_t k);

    /// Refills a five-entry hand with the given faces at positions 0..4.
    void Set(const std::array<int32_t, 5>& die);
    /// Refills a hand made by `Create(k)` from the cup's dice at the mask's positions.
    void Set(const DiceCup& diceCup, int32_t k);

    int32_t SumOfAllDice() const;
    int32_t Size() const { return static_cast<int32_t>(Die.size()); }

private:
    void RecountFaces();
};

}  // namespace Tesk
