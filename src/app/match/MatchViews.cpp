#include "app/match/MatchViews.h"

#include "core/dice/DiceRoller.h"

namespace Tesk {

std::array<int32_t, 5> FairRolls::RegularRoll() {
    return _roller.RegularRoll();
}

}  // namespace Tesk
