#include "core/config/DiceConfig.h"

#include <algorithm>
#include <cmath>

namespace Configuration {

namespace {

double Luminance(SkinColor c) {
    auto linear = [](uint8_t byte) {
        const double v = byte / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}

}  // namespace

double ContrastRatio(SkinColor a, SkinColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
