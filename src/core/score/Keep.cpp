#include "core/score/Keep.h"

#include <numeric>

#include "core/dice/DiceCup.h"

namespace Tesk {

Keep Keep::Create(const DiceCup& diceCup) {
    Keep keep;
    keep.Die.reserve(5);
    keep.Indexes.reserve(5);
    for (const DiceUI& die : diceCup.Die) {
        keep.Die.push_back(die.Digit);
        keep.Indexes.push_back(die.Index);
    }
    keep.RecountFaces();
    return keep;
}

Keep Keep::CreateTempKeep() {
    Keep keep;
    keep.Die = {1, 1, 1, 1, 1};
    keep.Indexes = {0, 1, 2, 3, 4};
    return keep;
}

Keep Keep::Create(int32_t k) {
    Keep keep;
    for (int32_t n = 4; n >= 0; --n) {
        if ((k & (1 << n)) != 0) {
            keep.Die.push_back(0);
            keep.Indexes.push_back(n);
        }
    }
    return keep;
}

void Keep::Set(const std::array<int32_t, 5>& die) {
    Counts.fill(0);
    Die.resize(5);
    Indexes.resize(5);
    for (int32_t i = 0; i < 5; ++i) {
        Die[static_cast<size_t>(i)] = die[static_cast<size_t>(i)];
        Indexes[static_cast<size_t>(i)] = i;
        if (die[static_cast<size_t>(i)] >= 1 && die[static_cast<size_t>(i)] <= 6) {
            ++Counts[static_cast<size_t>(die[static_cast<size_t>(i)] - 1)];
        }
    }
}

void Keep::Set(const DiceCup& diceCup, int32_t k) {
    Counts.fill(0);
    size_t next = 0;
    for (int32_t n = 4; n >= 0 && next < Die.size(); --n) {
        if ((k & (1 << n)) != 0) {
            Die[next] = diceCup.Die[static_cast<size_t>(n)].Digit;
            Indexes[next] = diceCup.Die[static_cast<size_t>(n)].Index;
            ++next;
        }
    }
    RecountFaces();
}

int32_t Keep::SumOfAllDice() const {
    return std::accumulate(Die.begin(), Die.end(), 0);
}

void Keep::RecountFaces() {
    Counts.fill(0);
    for (int32_t face : Die) {
        // Faces are 0 before a cup's first roll; they count nowhere.
        if (face >= 1 && face <= 6) {
            ++Counts[static_cast<size_t>(face - 1)];
        }
    }
}

}  // namespace Tesk
