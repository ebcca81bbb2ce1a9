#include "app/menu/DiceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/menu/References.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/Theme.h"
#include "core/config/Configs.h"
#include "core/save/CatalogueOfConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using App::DiceStoreItem;
using State = DiceStoreItem::DiceState;

constexpr const char* kStore = "Canvas/Popups/DiceStore";
constexpr const char* kConfirm = "Canvas/Popups/DiceStoreConfirm";
constexpr const char* kGold = "Canvas/Popups/DiceStore/Panel/GoldPanel/Gold";
constexpr const char* kBuy = "Canvas/Popups/DiceStoreConfirm/Panel/PositiveButton";

enum Skin : int32_t { Classic, Level3, Level4, Ads3, Ads5, Pricey, Count };

Configuration::MarketDice Dice(int32_t id, int32_t level, InfNumber price, bool ads = false) {
    Configuration::MarketDice dice;
    dice.Name = "Skin " + std::to_string(id);
    dice.DiceId = id;
    dice.Sprite = "dice/skin";
    dice.UnlockLevel = level;
    dice.UnlockPrice = price;
    dice.IsUnlockableAds = ads;
    return dice;
}

/// The whole menu over a small catalogue written out of order (the store must show it in id
/// order): the classic skin owned and in use, two priced skins at levels 3 and 4, ad skins of
/// 3 and 5 ads, and one skin far above the player's gold.
class DiceStoreTest : public ::testing::Test {
protected:
    void Start(bool adsReady) {
        Configuration::ConfigTables tables;
        tables.DiceTable.MarketDices = {
            Dice(Pricey, 1, InfNumber(1e6)),  Dice(Level4, 4, InfNumber(10000)),
            Dice(Classic, 1, InfNumber(0)),   Dice(Ads3, 1, InfNumber(0.0, 3.0), true),
            Dice(Level3, 3, InfNumber(2500)), Dice(Ads5, 1, InfNumber(0.0, 5.0), true)};
        configs = std::make_unique<Configuration::Configs>(std::move(tables));
        catalogue = std::make_unique<Save::CatalogueOfConfig>(configs->Dice());
        store = std::make_unique<Save::SaveGame>(prefs, *catalogue);
        Ctx.Context.Store = store.get();
        Ctx.Context.Tables = configs.get();
        Ctx.ReportTo(analytics, store.get());
        Save::DiceData dice;
        for (const auto& entry : catalogue->SortById()) {
            dice.DiceSaveData.push_back({entry.DiceId, entry.DiceId == Classic,
                                         entry.DiceId == Classic, entry.IsUnlockableAds});
        }
        store->SetDiceData(std::move(dice));
        Player().Level = 3;
        Player().Gold = InfNumber(5000);

        Engine::World& world = H.GetWorld();
        world.CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        world.CreateObject("AdsController").AddComponent<AdsController>(adsReady);
        world.CreateObject("DiceTextureController")
            .AddComponent<DiceTextureController>(configs.get());
        world.CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, store.get());
        world.RegisterScene("1_Menu", [this](Engine::World& w) { App::BuildMenuScene(w, Ctx); });
        H.LoadScene("1_Menu");
        H.Step();
    }

    Save::PlayerData& Player() { return store->PlayerData(); }
    Save::DiceData& Record() { return store->DiceData(); }
    App::DiceStore& Store() {
        return *H.Find("References")->GetComponent<App::References>()->_diceStore;
    }
    void Open() {
        ASSERT_TRUE(H.Press("Canvas/Screen/BottomSlot/StoreButton"));
        H.Advance(0.5f);
    }
    DiceStoreItem& Item(int32_t id) {
        for (DiceStoreItem* item : Store().Dices()) {
            if (item->DiceId() == id) {
                return *item;
            }
        }
        ADD_FAILURE() << "no entry for skin " << id;
        return *Store().Dices().front();
    }
    bool Played(std::string_view clip) {
        const auto& effects = Testing::AudioOf(H).Effects;
        return std::find(effects.begin(), effects.end(), clip) != effects.end();
    }
    static std::string Text(const UI::Text* text) { return text->Plain(); }
    static bool Pressable(const DiceStoreItem& item) {
        return item.GetParts().BuyButton->IsPressable();
    }
    bool PressItem(int32_t id) { return Item(id).GetParts().BuyButton->Press(); }
    void Buy(int32_t id) {
        ASSERT_TRUE(PressItem(id));
        H.Advance(0.5f);
        ASSERT_TRUE(H.IsVisible(kConfirm));
        ASSERT_TRUE(H.Press(kBuy));
        H.Advance(0.5f);
    }

    Testing::RecordingAnalytics analytics;
    MemoryPreferences prefs;
    std::unique_ptr<Configuration::Configs> configs;
    std::unique_ptr<Save::CatalogueOfConfig> catalogue;
    std::unique_ptr<Save::SaveGame> store;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld()};
};

TEST_F(DiceStoreTest, BuildsOnceInCatalogueOrderAndOpensAtTheTop) {
    Start(true);
    EXPECT_FALSE(Store().IsInitialized());
    Open();
    EXPECT_TRUE(H.IsVisible(kStore));
    std::vector<int32_t> ids;
    for (const DiceStoreItem* item : Store().Dices()) {
        ids.push_back(item->DiceId());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    auto* content =
        H.Find("Canvas/Popups/DiceStore/Panel/Scroll/Items")->GetComponent<UI::RectTransform>();
    // Two rows of three.
    EXPECT_FLOAT_EQ(content->SizeDelta.y, 2.0f * DiceStoreItem::kSize.y + 40.0f + 40.0f);

    content->AnchoredPosition.y = 500.0f;
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kStore));
    Open();
    EXPECT_EQ(Store().Dices().size(), 6u);
    EXPECT_FLOAT_EQ(content->AnchoredPosition.y, 0.0f);
}

TEST_F(DiceStoreTest, StatesFollowLevelGoldAndOwnership) {
    Start(true);
    Open();
    struct Case {
        int32_t id;
        State state;
        std::string button;
        bool pressable;
    };
    for (const Case& c : {
             Case{Classic, State::InUse, "IN USE", false},
             Case{Level3, State::Purchasable, " 2.5K", true},
             Case{Level4, State::Locked, "Level 4", false},
             Case{Ads3, State::PurchasableWithAds, "", true},
             Case{Pricey, State::Purchasable, " 1M", false},
         }) {
        SCOPED_TRACE(c.id);
        const DiceStoreItem& item = Item(c.id);
        EXPECT_EQ(item.State(), c.state);
        EXPECT_EQ(Pressable(item), c.pressable);
        if (c.state != State::PurchasableWithAds) {
            EXPECT_EQ(Text(item.GetParts().ButtonText), c.button);
            EXPECT_TRUE(item.GetParts().ButtonText->GetGameObject().ActiveInHierarchy());
        }
    }
    // Locked: the button is gone; the lock stays, and the label says the level once.
    const auto& locked = Item(Level4).GetParts();
    EXPECT_FALSE(locked.BuyButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(locked.LockObject->ActiveSelf());
    EXPECT_EQ(locked.LockObject->GetComponentInChildren<UI::Text>(true), nullptr);
    EXPECT_TRUE(Item(Classic).GetParts().ActiveIcon->ActiveSelf());

    // A price out of reach is a disabled button (faded, plain face), not a warning on an
    // active one; an affordable one is the action's.
    auto alpha = [](const DiceStoreItem& item) {
        return item.GetParts().BuyButton->GetGameObject().GetComponent<UI::CanvasGroup>()->Alpha;
    };
    EXPECT_LT(alpha(Item(Pricey)), 1.0f);
    EXPECT_EQ(Item(Pricey).GetParts().BuyButtonImage->Color, Theme::Colors::Plain);
    EXPECT_NE(Item(Pricey).GetParts().ButtonText->Color, Theme::Colors::Warning);
    EXPECT_FLOAT_EQ(alpha(Item(Level3)), 1.0f);
    EXPECT_EQ(Item(Level3).GetParts().BuyButtonImage->Color, Theme::Colors::Action);

    // Pressing what cannot be pressed changes nothing.
    EXPECT_FALSE(PressItem(Pricey));
    EXPECT_FALSE(PressItem(Classic));
    EXPECT_FALSE(H.IsVisible(kConfirm));
    EXPECT_EQ(Player().Gold.ToString(), "5K");

    // Gold that arrives while the store is open makes the skin affordable at once.
    EXPECT_EQ(H.TextOf(kGold), "5K ");
    Player().ChangeGold(InfNumber(2e6), Analytics::ItemTypes::RewardedAd);
    EXPECT_TRUE(Pressable(Item(Pricey)));
    EXPECT_FLOAT_EQ(alpha(Item(Pricey)), 1.0f);
    EXPECT_EQ(H.TextOf(kGold), "2.01M ");
}

TEST_F(DiceStoreTest, BuyingTakesThePriceAndMovesInUse) {
    Start(true);
    Open();
    ASSERT_TRUE(PressItem(Level3));
    H.Advance(0.5f);
    EXPECT_TRUE(H.IsVisible(kConfirm));
    EXPECT_EQ(H.Find(std::string(kConfirm) + "/Panel/Title")->GetComponent<UI::Text>()->String,
              "Buy Skin 1 for <sprite=0> 2.5K?");
    // The back button closes the confirmation first, and nothing is bought.
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kConfirm));
    EXPECT_TRUE(H.IsVisible(kStore));
    EXPECT_EQ(Player().Gold.ToString(), "5K");

    Buy(Level3);
    EXPECT_TRUE(Played("_selectDiceBuy"));
    EXPECT_FALSE(H.IsVisible(kConfirm));
    EXPECT_EQ(Player().Gold.ToString(), "2.5K");
    EXPECT_EQ(H.TextOf(kGold), "2.5K ");
    EXPECT_TRUE(Record().GetDice(Level3)->IsPurchased);
    EXPECT_EQ(Record().DiceInUse, Level3);
    EXPECT_EQ(Item(Level3).State(), State::InUse);
    EXPECT_EQ(Item(Classic).State(), State::Usable);
    EXPECT_EQ(Text(Item(Classic).GetParts().ButtonText), "USE");
    EXPECT_NE(
        std::find(analytics.Lines.begin(), analytics.Lines.end(), "custom dice_buy dice_id=1"),
        analytics.Lines.end());

    // Selecting an owned skin moves "in use" back without any gold.
    EXPECT_FALSE(Played("_selectDice"));
    ASSERT_TRUE(PressItem(Classic));
    EXPECT_TRUE(Played("_selectDice"));
    EXPECT_EQ(Record().DiceInUse, Classic);
    EXPECT_EQ(Item(Classic).State(), State::InUse);
    EXPECT_EQ(Item(Level3).State(), State::Usable);
    EXPECT_FALSE(PressItem(Classic));
    EXPECT_EQ(Player().Gold.ToString(), "2.5K");
}

TEST_F(DiceStoreTest, AdCounterIsSharedAcrossAdSkins) {
    Start(true);
    Player().DiceAdsWatched = 2;
    Open();
    const auto& ads3 = Item(Ads3).GetParts();
    EXPECT_EQ(Text(ads3.AdText), "2/3");
    EXPECT_NEAR(ads3.AdBar->FillAmount, 2.0f / 3.0f, 1e-6f);
    EXPECT_TRUE(ads3.AdObjects->ActiveSelf());
    EXPECT_FALSE(ads3.ButtonText->GetGameObject().ActiveSelf());

    ASSERT_TRUE(PressItem(Ads3));
    H.Advance(1.5f);  // the test ad, then its reward
    EXPECT_EQ(Player().DiceAdsWatched, 3);
    EXPECT_EQ(Item(Ads3).State(), State::Purchasable);
    EXPECT_EQ(Text(ads3.ButtonText), "Free");
    EXPECT_NE(std::find(analytics.Lines.begin(), analytics.Lines.end(), "custom dice_ad_watched"),
              analytics.Lines.end());
    EXPECT_NE(
        std::find(analytics.Lines.begin(), analytics.Lines.end(), "design Dice_Ad_Watched -1"),
        analytics.Lines.end());

    // Free for a player without gold, and it costs nothing.
    Player().Gold = InfNumber(0);
    Store().RefreshShop();
    Buy(Ads3);
    EXPECT_EQ(Player().Gold.ToString(), "0");
    EXPECT_EQ(Player().DiceAdsWatched, 3);
    EXPECT_EQ(Record().DiceInUse, Ads3);
    EXPECT_EQ(Text(Item(Ads5).GetParts().AdText), "3/5");
}

TEST_F(DiceStoreTest, AdEntriesWaitForAnAd) {
    Start(false);
    Record().GetDice(Ads3)->IsPurchased = true;  // owned ad skins wait too
    Open();
    EXPECT_FALSE(Item(Ads3).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Item(Ads5).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Item(Pricey).GetGameObject().ActiveSelf());
    // The list is as long as the four entries shown need: two rows, none left empty.
    EXPECT_FLOAT_EQ(H.Find("Canvas/Popups/DiceStore/Panel/Scroll/Items")
                        ->GetComponent<UI::RectTransform>()
                        ->SizeDelta.y,
                    2.0f * DiceStoreItem::kSize.y + 40.0f + 40.0f);
    // The grid closes the gap: the entry after the hidden ones takes the fourth cell, the
    // first of the second row.
    auto* pricey = Item(Pricey).GetGameObject().GetComponent<UI::RectTransform>();
    auto* classic = Item(Classic).GetGameObject().GetComponent<UI::RectTransform>();
    auto* level4 = Item(Level4).GetGameObject().GetComponent<UI::RectTransform>();
    EXPECT_FLOAT_EQ(pricey->AnchoredPosition.x, classic->AnchoredPosition.x);

    AdsController::EnableButtons().Emit();
    H.Step();
    H.Step();
    EXPECT_TRUE(Item(Ads3).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Item(Ads5).GetGameObject().ActiveSelf());
    EXPECT_EQ(Item(Ads3).State(), State::Usable);
    auto* grid =
        H.Find("Canvas/Popups/DiceStore/Panel/Scroll/Items")->GetComponent<UI::GridLayoutGroup>();
    EXPECT_FALSE(grid->Enabled());

    EXPECT_FLOAT_EQ(pricey->AnchoredPosition.x, level4->AnchoredPosition.x);
}

TEST_F(DiceStoreTest, SkinMissingFromTheRecordIsNotOwnedAndCanBeBought) {
    Start(true);
    auto& list = Record().DiceSaveData;
    list.erase(
        std::remove_if(list.begin(), list.end(), [](const auto& d) { return d.DiceId == Level3; }),
        list.end());
    Open();
    EXPECT_EQ(Item(Level3).State(), State::Purchasable);
    Buy(Level3);
    ASSERT_NE(Record().GetDice(Level3), nullptr);
    EXPECT_TRUE(Record().GetDice(Level3)->IsPurchased);
    EXPECT_EQ(Record().DiceInUse, Level3);
    EXPECT_EQ(Player().Gold.ToString(), "2.5K");
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const auto& a, const auto& b) { return a.DiceId < b.DiceId; }));
}

TEST_F(DiceStoreTest, ShopRefreshShowsReplacedRecords) {
    Start(true);
    Open();
    Save::DiceData replaced = Record();
    replaced.SelectDice(Pricey);
    replaced.GetDice(Pricey)->IsPurchased = true;
    store->SetDiceData(replaced);
    Store().RefreshShop();
    EXPECT_EQ(Item(Pricey).State(), State::InUse);
    EXPECT_EQ(Item(Classic).State(), State::Usable);
}

}  // namespace
}  // namespace Tesk::App
