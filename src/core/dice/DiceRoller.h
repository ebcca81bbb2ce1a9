#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/Random.h"

namespace Tesk {

/// The scene's source of dice values: the fair roll, or preset values while the tutorial
/// scripts the dice.
class DiceRoller {
public:
    explicit DiceRoller(Random& random) : _random(random) {}

    /// Preset values returned by `RegularRoll` while `RandomRoll` is false.
    std::array<int32_t, 5> Rolls{1, 2, 3, 4, 5};
    bool RandomRoll = true;

    /// Five values: fair faces 1..6, or `Rolls` when rolls are preset.
    std::array<int32_t, 5> RegularRoll();
    void SetRolls(const std::array<int32_t, 5>& rolls) { Rolls = rolls; }

    /// Shuffles in place; every order equally likely, no draw for fewer than two elements.
    template <typename T>
    void Shuffle(std::vector<T>& list) {
        auto n = static_cast<int32_t>(list.size());
        while (n > 1) {
            const int32_t k = _random.Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    Random& Rng() { return _random; }

private:
    Random& _random;
};

}  // namespace Tesk
