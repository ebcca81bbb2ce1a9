#include "core/optimal/KeepLattice.h"

#include <vector>

#include "core/bot/DiceCombinations.h"

namespace Tesk {
namespace {

size_t CodeOf(const KeepLattice::Counts& c) {
    size_t code = 0;
    for (size_t f = 6; f-- > 0;) {
        code = code * 6 + static_cast<size_t>(c[f]);
    }
    return code;
}

}  // namespace

const KeepLattice& KeepLattice::Get() {
    static const KeepLattice lattice;
    return lattice;
}

KeepLattice::KeepLattice() {
    // The empty hold, the re-roll outcomes of one to four dice, then five dice as each
    // four-dice outcome extended by a face no lower than its last: sorted, so each once.
    std::vector<std::vector<int32_t>> lists{{}};
    for (int32_t n = 1; n <= 4; ++n) {
        for (const auto& combination : *DiceCombinations::Combinations(n)) {
            lists.push_back(combination);
        }
    }
    for (const auto& four : DiceCombinations::Combinations4()) {
        for (int32_t face = four.back(); face <= 6; ++face) {
            lists.push_back(four);
            lists.back().push_back(face);
        }
    }
    _indexOfCode.fill(kNone);
    for (size_t k = 0; k < kKeeps; ++k) {
        Entry& e = _entries[k];
        for (int32_t face : lists[k]) {
            ++e.Faces[static_cast<size_t>(face - 1)];
            e.Sum += face;
        }
        e.Size = static_cast<int32_t>(lists[k].size());
        _indexOfCode[CodeOf(e.Faces)] = static_cast<int16_t>(k);
    }
    for (Entry& e : _entries) {
        for (size_t f = 0; f < 6; ++f) {
            Counts more = e.Faces;
            ++more[f];
            e.Add[f] = e.Size < 5 ? _indexOfCode[CodeOf(more)] : kNone;
            Counts fewer = e.Faces;
            e.Remove[f] = kNone;
            if (fewer[f] > 0) {
                --fewer[f];
                e.Remove[f] = _indexOfCode[CodeOf(fewer)];
            }
        }
    }
    // A hand's chance is its number of orderings over 6^5.
    constexpr double kFactorial[6] = {1, 1, 2, 6, 24, 120};
    for (size_t h = 0; h < kHands; ++h) {
        double orderings = 120;
        for (int32_t n : _entries[kFirstHand + h].Faces) {
            orderings /= kFactorial[n];
        }
        _rollChance[h] = orderings / 7776.0;
    }
}

size_t KeepLattice::IndexOf(const Counts& faces) const {
    return static_cast<size_t>(_indexOfCode[CodeOf(faces)]);
}

}  // namespace Tesk
