#pragma once

#include <cstdint>

namespace Configuration {
struct MarketDice;
}

namespace Tesk::Save {
class DiceData;
class PlayerData;
}  // namespace Tesk::Save

namespace Tesk {

/// What the dice store offers for a skin; not the lock state of a die in the cup. `InUse` and
/// `Usable` are owned skins; `Purchasable` is for its price in gold, or free once an ad skin's
/// ads are watched; `PurchasableWithAds` is an ad skin whose ads are not all watched yet;
/// `Locked` is not owned and above the player's level. The rule never gives `None`: a store
/// entry in it has no skin or no records to show.
enum class SkinState : int32_t { None, InUse, Usable, Purchasable, PurchasableWithAds, Locked };

/// A skin as the store shows it: its state and whether the gold covers it.
struct SkinOffer {
    SkinState State = SkinState::None;
    /// False for a skin priced above the player's gold ("too expensive"). An ad skin's price
    /// is its number of ads and is never charged, so gold does not gate it.
    bool Affordable = false;
};

/// The store's rule for one skin of the catalogue: owned comes first (in use or usable), then
/// the level, then an ad skin's ads (one counter shared by every ad skin), else it is for sale.
/// A skin the dice record does not list yet (a catalogue grown after the record was made) is
/// one the player does not own.
SkinOffer DecideSkinOffer(const Configuration::MarketDice& skin, const Save::DiceData& dice,
                          const Save::PlayerData& player);

/// Whether buying a skin goes through, and why not.
enum class PurchaseVerdict { Allowed, AlreadyOwned, LevelTooLow, AdsNeeded, NotEnoughGold };

/// The checks of a purchase: only a skin for sale that the gold covers is bought.
PurchaseVerdict DecidePurchase(const Configuration::MarketDice& skin, const Save::DiceData& dice,
                               const Save::PlayerData& player);

/// Buys `skin` (charging its price unless it is an ad skin) and makes it the skin in use. A
/// skin the record does not list joins it in id order first, or the purchase and the
/// selection would both miss it. Checks nothing: `DecidePurchase` comes first.
void BuySkin(const Configuration::MarketDice& skin, Save::DiceData& dice, Save::PlayerData& player);

}  // namespace Tesk
