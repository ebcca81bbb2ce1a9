#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/InfNumber.h"

namespace Configuration {

/// One die skin of the dice store.
struct MarketDice {
    std::string Name;
    /// The id the dice save record stores; the lowest id is the skin a new player owns.
    int32_t DiceId = 0;
    /// Asset name of the picture shown in the dice store.
    std::string Sprite;
    int32_t UnlockLevel = 1;
    /// Gold for a bought skin (10 or more); for an ad-unlockable one, exponent 0 and the number
    /// of ads as mantissa, so the store shows it as "Free" once the ads are watched.
    Tesk::InfNumber UnlockPrice;
    bool IsUnlockableAds = false;
};

/// The dice-skin catalogue.
struct DiceConfig {
    std::vector<MarketDice> MarketDices;

    /// Orders the catalogue by ascending `DiceId`; the save store does this once at load and
    /// every later reader, the store included, relies on that order.
    void SortByDiceId();
    /// The skin with `diceId`, or nullptr when the catalogue has none.
    const MarketDice* FindDice(int32_t diceId) const;
};

}  // namespace Configuration
