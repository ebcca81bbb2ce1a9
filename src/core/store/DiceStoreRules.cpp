/*
 * Works out what the store shows for a skin, whether it can be bought, and carries the purchase
 * out. `DecidePurchase` builds its verdict on the offer from `DecideSkinOffer`, so the two agree
 * for the same data. Both only read the records; `BuySkin` changes them and repeats none of the
 * checks, so the verdict has to be taken first.
 */
#include "core/store/DiceStoreRules.h"

#include <algorithm>

#include "core/config/DiceConfig.h"
#include "core/save/DiceData.h"
#include "core/save/PlayerData.h"

namespace Tesk {
namespace {

const Save::DiceData::DiceSave* Listed(const Save::DiceData& dice, int32_t id) {
    auto it = std::ranges::find(dice.DiceSaveData, id, &Save::DiceData::DiceSave::DiceId);
    // Points into `DiceSaveData` itself, so use it before anything changes that list.
    return it != dice.DiceSaveData.end() ? &*it : nullptr;
}

}  // namespace

SkinOffer DecideSkinOffer(const Configuration::MarketDice& skin, const Save::DiceData& dice,
                          const Save::PlayerData& player) {
    SkinOffer offer;
    offer.Affordable = skin.IsUnlockableAds || player.Gold.CompareTo(skin.UnlockPrice) >= 0;
    const Save::DiceData::DiceSave* listed = Listed(dice, skin.DiceId);
    if (listed != nullptr && listed->IsPurchased) {
        offer.State = listed->IsUsing ? SkinState::InUse : SkinState::Usable;
    } else if (player.Level < skin.UnlockLevel) {
        offer.State = SkinState::Locked;
    } else if (skin.IsUnlockableAds &&
               static_cast<double>(player.DiceAdsWatched) < skin.UnlockPrice.RawPrecision()) {
        // With a raw price of 3, two watched ads end here; the third makes 3 < 3 false and the
        // skin falls through to `Purchasable`.
        offer.State = SkinState::PurchasableWithAds;
    } else {
        offer.State = SkinState::Purchasable;
    }
    return offer;
}

PurchaseVerdict DecidePurchase(const Configuration::MarketDice& skin, const Save::DiceData& dice,
                               const Save::PlayerData& player) {
    const SkinOffer offer = DecideSkinOffer(skin, dice, player);
    switch (offer.State) {
        case SkinState::Purchasable:
            return offer.Affordable ? PurchaseVerdict::Allowed : PurchaseVerdict::NotEnoughGold;
        case SkinState::PurchasableWithAds:
            return PurchaseVerdict::AdsNeeded;
        case SkinState::Locked:
            return PurchaseVerdict::LevelTooLow;
        case SkinState::InUse:
        case SkinState::Usable:
        case SkinState::None:
            break;
    }
    // Reached by the owned states, and by `None`, which `DecideSkinOffer` does not produce.
    return PurchaseVerdict::AlreadyOwned;
}

void BuySkin(const Configuration::MarketDice& skin, Save::DiceData& dice,
             Save::PlayerData& player) {
    const int32_t id = skin.DiceId;
    // Bought before the record knew the skin: it joins the record, or the purchase and the
    // selection would both miss it while the gold was still expected.
    dice.AddDice(id, skin.IsUnlockableAds);
    dice.PurchaseDice(id, skin.UnlockPrice, player);
    // Selecting comes last, once the skin is both listed and bought.
    dice.SelectDice(id);
}

}  // namespace Tesk
