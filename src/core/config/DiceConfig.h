#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/InfNumber.h"

namespace Configuration {

/// A colour of a dice skin as red, green and blue bytes (sRGB).
struct SkinColor {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    bool operator==(const SkinColor&) const = default;
};

/// How a skin's dice are painted: the body, the pips, and the single pip of the one (red on
/// classic dice). A catalogue entry without colours gets these, the classic ivory look.
struct DiceColors {
    SkinColor Body{244, 239, 226};
    SkinColor Pips{32, 32, 36};
    SkinColor OnePip{190, 30, 40};
    bool operator==(const DiceColors&) const = default;
};

/// The contrast ratio of two colours, 1 to 21, as the web's accessibility rule measures it
/// (relative luminance): pips need 3 : 1 on their body to read as large marks do.
double ContrastRatio(SkinColor a, SkinColor b);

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
    /// The colours the skin's dice texture is painted in.
    DiceColors Colors;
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
