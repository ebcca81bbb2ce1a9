#include "core/dice/DiceRoller.h"

namespace Tesk {

std::array<int32_t, 5> DiceRoller::RegularRoll() {
    if (!RandomRoll) {
        return Rolls;
    }
    std::array<int32_t, 5> values{};
    for (int32_t& v : values) {
        v = _random.Range(1, 7);
    }
    return values;
}

}  // namespace Tesk
