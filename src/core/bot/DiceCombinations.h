#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tesk {

/// Every unordered outcome of re-rolling one to four dice: the multisets of N faces, each a
/// non-decreasing list, in lexicographic order (6, 21, 56 and 126 entries). Shared by every bot.
class DiceCombinations {
public:
    using Table = std::vector<std::vector<int32_t>>;

    /// Builds the tables; later calls find them built (their content never changes).
    static void Initialize();
    /// The table for 1..4 re-rolled dice; nullptr for any other count.
    static const Table* Combinations(int32_t unlockedCount);

    static const Table& Combinations1() { return *Combinations(1); }
    static const Table& Combinations2() { return *Combinations(2); }
    static const Table& Combinations3() { return *Combinations(3); }
    static const Table& Combinations4() { return *Combinations(4); }
};

}  // namespace Tesk
