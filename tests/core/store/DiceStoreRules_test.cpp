#include "core/store/DiceStoreRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/config/DiceConfig.h"
#include "core/prefs/Preferences.h"
#include "core/save/DiceData.h"
#include "core/save/PlayerData.h"
#include "core/save/SaveGame.h"
#include "support/RecordingAnalytics.h"

namespace Tesk {
namespace {

using Save::DiceData;

Configuration::MarketDice Skin(int32_t id, int32_t level, InfNumber price, bool ads = false) {
    Configuration::MarketDice skin;
    skin.DiceId = id;
    skin.UnlockLevel = level;
    skin.UnlockPrice = price;
    skin.IsUnlockableAds = ads;
    return skin;
}

const InfNumber kThreeAds(0.0, 3.0);

TEST(DiceStoreRules, StateAndPurchaseFollowOwnershipLevelAdsAndGold) {
    using S = SkinState;
    using V = PurchaseVerdict;
    enum class Entry { Missing, Listed, Owned, InUse };
    const struct {
        const char* what;
        Configuration::MarketDice skin;
        Entry entry;
        int32_t level;
        double gold;
        int32_t adsWatched;
        S state;
        bool affordable;
        V verdict;
    } cases[] = {
        {"in use", Skin(1, 1, InfNumber(2500)), Entry::InUse, 1, 0, 0, S::InUse, false,
         V::AlreadyOwned},
        {"owned, below its level now", Skin(1, 9, InfNumber(2500)), Entry::Owned, 1, 5000, 0,
         S::Usable, true, V::AlreadyOwned},
        {"for sale", Skin(1, 3, InfNumber(2500)), Entry::Listed, 3, 5000, 0, S::Purchasable, true,
         V::Allowed},
        {"the gold exactly", Skin(1, 3, InfNumber(2500)), Entry::Listed, 3, 2500, 0, S::Purchasable,
         true, V::Allowed},
        {"not enough gold", Skin(1, 1, InfNumber(1e6)), Entry::Listed, 3, 5000, 0, S::Purchasable,
         false, V::NotEnoughGold},
        {"level too low, gold or not", Skin(1, 4, InfNumber(100)), Entry::Listed, 3, 5000, 0,
         S::Locked, true, V::LevelTooLow},
        {"ads still to watch", Skin(1, 1, kThreeAds, true), Entry::Listed, 1, 0, 2,
         S::PurchasableWithAds, true, V::AdsNeeded},
        {"ads watched: free without gold", Skin(1, 1, kThreeAds, true), Entry::Listed, 1, 0, 3,
         S::Purchasable, true, V::Allowed},
        {"an ad skin's level comes first", Skin(1, 5, kThreeAds, true), Entry::Listed, 4, 0, 9,
         S::Locked, true, V::LevelTooLow},
        {"owned ad skin", Skin(1, 1, kThreeAds, true), Entry::Owned, 1, 0, 0, S::Usable, true,
         V::AlreadyOwned},
        {"missing from the record: not owned", Skin(1, 1, InfNumber(2500)), Entry::Missing, 1, 5000,
         0, S::Purchasable, true, V::Allowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DiceData dice;
        dice.DiceSaveData = {{0, true, c.entry != Entry::InUse, false}};
        if (c.entry != Entry::Missing) {
            dice.DiceSaveData.push_back({1, c.entry == Entry::Owned || c.entry == Entry::InUse,
                                         c.entry == Entry::InUse, c.skin.IsUnlockableAds});
        }
        Save::PlayerData player;
        player.Level = c.level;
        player.Gold = InfNumber(c.gold);
        player.DiceAdsWatched = c.adsWatched;

        const SkinOffer offer = DecideSkinOffer(c.skin, dice, player);
        EXPECT_EQ(offer.State, c.state);
        EXPECT_EQ(offer.Affordable, c.affordable);
        EXPECT_EQ(DecidePurchase(c.skin, dice, player), c.verdict);
    }
}

/// A live store, whose player pays for the skins the dice record buys.
class BuySkinTest : public ::testing::Test {
protected:
    class NoCatalogue : public Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
    };

    void SetUp() override {
        Dice().DiceSaveData = {{0, true, true, false}, {2, false, false, false}};
        Dice().DiceInUse = 0;
        Player().Gold = InfNumber(5000);
    }

    DiceData& Dice() { return store.DiceData(); }
    Save::PlayerData& Player() { return store.PlayerData(); }
    std::vector<int32_t> Ids() {
        std::vector<int32_t> ids;
        for (const auto& d : Dice().DiceSaveData) {
            ids.push_back(d.DiceId);
        }
        return ids;
    }

    Testing::RecordingAnalytics analytics;
    MemoryPreferences prefs;
    NoCatalogue catalogue;
    Save::SaveGame store{prefs, catalogue};
};

TEST_F(BuySkinTest, ChargesThePriceAndSelectsTheSkin) {
    BuySkin(Skin(2, 1, InfNumber(2500)), Dice(), Player());
    EXPECT_EQ(Player().Gold.ToString(), "2.5K");
    EXPECT_TRUE(Dice().GetDice(2)->IsPurchased);
    EXPECT_TRUE(Dice().GetDice(2)->IsUsing);
    EXPECT_FALSE(Dice().GetDice(0)->IsUsing);
    EXPECT_EQ(Dice().DiceInUse, 2);
    EXPECT_TRUE(Dice().Dirty);
    EXPECT_EQ(DecidePurchase(Skin(2, 1, InfNumber(2500)), Dice(), Player()),
              PurchaseVerdict::AlreadyOwned);
}

TEST_F(BuySkinTest, ASkinTheRecordLacksJoinsItInIdOrder) {
    BuySkin(Skin(1, 1, kThreeAds, true), Dice(), Player());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2}));
    const DiceData::DiceSave* bought = Dice().GetDice(1);
    ASSERT_NE(bought, nullptr);
    EXPECT_TRUE(bought->AdDice);
    EXPECT_TRUE(bought->IsPurchased);
    EXPECT_EQ(Dice().DiceInUse, 1);
    // An ad skin costs no gold.
    EXPECT_EQ(Player().Gold.ToString(), "5K");

    BuySkin(Skin(7, 1, InfNumber(100)), Dice(), Player());
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 7}));
    EXPECT_EQ(Player().Gold.ToString(), "4.9K");
}

}  // namespace
}  // namespace Tesk
