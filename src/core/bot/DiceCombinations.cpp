/*
 * Lists the distinct results of rolling one to four dice by a depth-first recursion, once, and
 * hands out pointers into the resulting static tables.
 */
#include "core/bot/DiceCombinations.h"

#include <array>
#include <cstddef>

namespace Tesk {
namespace {

void Append(DiceCombinations::Table& table, std::vector<int32_t>& prefix, int32_t from,
            int32_t left) {
    if (left == 0) {
        table.push_back(prefix);
        return;
    }
    // Starting at the previous face instead of 1 keeps each list non-decreasing, so a multiset
    // appears once: for two dice 1,2 is stored but 2,1 is not, giving 6+5+4+3+2+1 = 21 entries.
    for (int32_t face = from; face <= 6; ++face) {
        prefix.push_back(face);
        Append(table, prefix, face, left - 1);
        // Undoes the push, so the next face extends the same prefix.
        prefix.pop_back();
    }
}

const std::array<DiceCombinations::Table, 4>& Tables() {
    // Built on first use; a function-local static is safe if bots are made on several threads.
    static const std::array<DiceCombinations::Table, 4> tables = [] {
        std::array<DiceCombinations::Table, 4> t;
        for (int32_t n = 1; n <= 4; ++n) {
            std::vector<int32_t> prefix;
            Append(t[static_cast<size_t>(n - 1)], prefix, 1, n);
        }
        return t;
    }();
    return tables;
}

}  // namespace

void DiceCombinations::Initialize() {
    (void)Tables();
}

const DiceCombinations::Table* DiceCombinations::Combinations(int32_t unlockedCount) {
    if (unlockedCount < 1 || unlockedCount > 4) {
        return nullptr;
    }
    // The count is one-based and the array zero-based: 4 dice use slot 3.
    return &Tables()[static_cast<size_t>(unlockedCount - 1)];
}

}  // namespace Tesk
