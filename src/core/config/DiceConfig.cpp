#include "core/config/DiceConfig.h"

#include <algorithm>

namespace Configuration {

void DiceConfig::SortByDiceId() {
    std::stable_sort(MarketDices.begin(), MarketDices.end(),
                     [](const MarketDice& a, const MarketDice& b) { return a.DiceId < b.DiceId; });
}

const MarketDice* DiceConfig::FindDice(int32_t diceId) const {
    const auto found = std::find_if(MarketDices.begin(), MarketDices.end(),
                                    [diceId](const MarketDice& d) { return d.DiceId == diceId; });
    return found == MarketDices.end() ? nullptr : &*found;
}

}  // namespace Configuration
