#include "app/menu/MainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/PlaySetup.h"
#include "app/menu/References.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/RotationEffect.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "engine/scene/GameObject.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using App::MainMenuController;

constexpr float kStep = 0.125f;
constexpr const char* kNoGold = "Canvas/Popups/NoGoldPopup";
constexpr const char* kClaim = "Canvas/Popups/NoGoldPopup/Panel/NegativeButton";
constexpr const char* kAd = "Canvas/Popups/NoGoldPopup/Panel/PositiveButton";
constexpr const char* kPanel = "Canvas/Popups/WatchEarnPanel";
constexpr const char* kWatch = "Canvas/Popups/WatchEarnPanel/Panel/WatchButton";
constexpr const char* kMenuButton = "Canvas/Screen/WatchEarnSlot/WatchEarnButton";
/// The shipped room table with room 1's minimum bet made 100.
constexpr int32_t kRoom100 = 1;

/// The whole menu scene over the shipped tables and texts, with the records in memory and,
/// when asked, the test advertisements.
class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        auto tables =
            Configuration::LoadConfigs(std::filesystem::path(YATZY_SOURCE_ASSETS_DIR) / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Configuration::ConfigTables t = std::move(tables).Value();
            t.RoomTable.Rooms.at(kRoom100).MinBet = 100;
            Tables = std::make_unique<Configuration::Configs>(std::move(t));
            Ctx.Context.Tables = Tables.get();
        }
        Ctx.NewRun();
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld().RegisterScene("1_Menu",
                                   [this](Engine::World& w) { App::BuildMenuScene(w, Ctx); });
        H.Step(kStep);
        Game().RoomId = kRoom100;
    }
    ~MainMenuTest() override { Ctx.NewRun(); }

    /// The test advertisement: its service is up in the first frame, the advertisement it asks
    /// for then is ready in the next.
    void WithAds() {
        H.GetWorld().CreateObject("AdsController").AddComponent<AdsController>(true);
        H.Step(kStep);
        H.Step(kStep);
    }
    void Open(double gold) {
        Player().Gold = InfNumber(gold);
        H.LoadScene("1_Menu");
        H.Advance(0.5f, kStep);
    }
    Save::GameData& Game() { return Store.Store().GameData(); }
    Save::PlayerData& Player() { return Store.Store().PlayerData(); }
    int32_t Gold() { return InfNumber::ToInt(Player().Gold); }
    App::References& Refs() { return *H.Find("References")->GetComponent<App::References>(); }
    MainMenuController& Menu() {
        auto* menu = H.GetWorld().FindObjectOfType<MainMenuController>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    bool Sent(const std::string& line) const {
        return std::find(Analytics.Lines.begin(), Analytics.Lines.end(), line) !=
               Analytics.Lines.end();
    }
    /// Waits out a test advertisement and the frame its reward arrives in.
    void WatchAd() { H.Advance(AdsController::kTestAdSeconds + 3 * kStep, kStep); }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    std::unique_ptr<Configuration::Configs> Tables;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
};

TEST_F(MainMenuTest, PlayButtonsWriteTheirModeAndReportThePress) {
    struct Case {
        const char* Button;
        Save::PlayMode Before;
        Save::PlayMode Mode;
        const char* Custom;
        const char* Design;
        bool Popup;
    };
    const Case cases[] = {
        {"PlayNowButton", Save::PlayMode::Solo, Save::PlayMode::Multi, "play_now_pressed",
         "Play_Pressed:Play_Now", true},
        // The room list writes the mode before any room is chosen.
        {"RoomsButton", Save::PlayMode::Solo, Save::PlayMode::Multi, "play_rooms_pressed",
         "Play_Pressed:Play_Rooms", false},
        {"SoloButton", Save::PlayMode::Multi, Save::PlayMode::Solo, "play_solo_pressed",
         "Play_Pressed:Play_Solo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Button);
        Open(1e6);
        Ctx.NewRun();
        Analytics.Lines.clear();
        Game().PlayModeType = c.Before;
        Game().Dirty = false;
        ASSERT_TRUE(H.Press(std::string("Canvas/Screen/PlaySlot/") + c.Button));
        EXPECT_EQ(Game().PlayModeType, c.Mode);
        EXPECT_TRUE(Game().Dirty);
        EXPECT_EQ(Analytics.Lines,
                  (std::vector<std::string>{std::string("custom ") + c.Custom,
                                            std::string("design ") + c.Design + " -1"}));
        if (!c.Popup) {
            EXPECT_EQ(Ctx.Router().Target(), App::SceneId::Menu);
            continue;
        }
        // The play popup opens for the room it chooses; a menu without one starts the match.
        App::PlayPopup* popup =
            c.Mode == Save::PlayMode::Solo ? Refs()._soloPlayPopup : Refs()._multiPlayPopup;
        if (popup != nullptr) {
            EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
        } else {
            EXPECT_EQ(Ctx.Router().Target(), App::SceneId::Game);
        }
    }

    // Any other type only marks the record.
    Open(1e6);
    Analytics.Lines.clear();
    Game().PlayModeType = Save::PlayMode::Solo;
    Game().Dirty = false;
    Menu().PlayButtonPressed(4);
    EXPECT_TRUE(Game().Dirty);
    EXPECT_EQ(Game().PlayModeType, Save::PlayMode::Solo);
    EXPECT_TRUE(Analytics.Lines.empty());
}

TEST_F(MainMenuTest, TheStoreButtonReportsItsOpening) {
    Open(1e6);
    Analytics.Lines.clear();
    ASSERT_TRUE(H.Press("Canvas/Screen/BottomSlot/StoreButton"));
    EXPECT_EQ(Analytics.Lines,
              (std::vector<std::string>{"custom dice_store_open", "design Dice_Store_Open -1"}));
}

TEST_F(MainMenuTest, TheMenuOpensOnTheNoGoldPopupOnlyBelowTheMinimumBet) {
    Open(100);
    EXPECT_FALSE(H.IsVisible(kNoGold));
    EXPECT_EQ(Menu().MinBet(), 100);

    Open(99);
    ASSERT_TRUE(H.IsVisible(kNoGold));
    EXPECT_EQ(Refs()._noGold, H.Find(kNoGold)->GetComponent<App::NoGoldPopup>());
    EXPECT_EQ(H.TextOf(std::string(kNoGold) + "/Panel/Title"), "Out of Gold");
    EXPECT_EQ(H.TextOf(kAd), "Watch Ad\n500");
    EXPECT_EQ(H.TextOf(kClaim), "Claim\n100");
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/Panel/Reward"), " +100");
}

TEST_F(MainMenuTest, AStoredRoomOutsideTheTableIsReadAsTheNearestRoom) {
    const auto& rooms = Tables->Rooms().Rooms;
    struct Case {
        int32_t Stored;
        int64_t MinBet;
    };
    for (const Case c : {Case{-3, rooms.front().MinBet}, Case{999, rooms.back().MinBet}}) {
        SCOPED_TRACE(c.Stored);
        Game().RoomId = c.Stored;
        Open(0);
        EXPECT_EQ(Menu().MinBet(), c.MinBet);
        EXPECT_TRUE(H.IsVisible(kNoGold));
        // The record keeps what it holds: the play set-up corrects it.
        EXPECT_EQ(Game().RoomId, c.Stored);
    }
}

TEST_F(MainMenuTest, TheClaimPaysTheMinimumBetOnce) {
    Open(0);
    Analytics.Lines.clear();
    ASSERT_TRUE(H.Press(kClaim));
    // A second press while the popup leaves pays nothing.
    H.Press(kClaim);
    H.Advance(0.5f, kStep);
    EXPECT_EQ(Gold(), 100);
    EXPECT_FALSE(H.IsVisible(kNoGold));
    EXPECT_TRUE(Sent("earn NoGoldReward Gold 100"));
}

TEST_F(MainMenuTest, TheNoGoldAdPaysFiveTimesTheMinimumBet) {
    WithAds();
    Open(0);
    ASSERT_TRUE(H.Press(kAd));
    EXPECT_TRUE(H.IsVisible(kNoGold));
    WatchAd();
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Sent("earn RewardedAd Gold 500"));
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(kNoGold));
}

TEST_F(MainMenuTest, WithoutAnAdTheNoGoldAdButtonLooksDisabled) {
    Open(0);
    EXPECT_FALSE(H.Press(kAd));
    EXPECT_FALSE(H.Find(kAd)->GetComponent<UI::Button>()->Interactable);
    EXPECT_EQ(H.Find(kAd)->GetComponent<UI::CanvasGroup>()->Alpha,
              App::NoGoldPopup::kDisabledAlpha);
    WatchAd();
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(H.IsVisible(kNoGold));
    EXPECT_TRUE(H.Press(kClaim));
}

TEST_F(MainMenuTest, WatchAndEarnPaysTheMinimumBetAndClosesThePanel) {
    WithAds();
    Open(1000);
    ASSERT_TRUE(H.Tap(kMenuButton));
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(H.IsVisible(kPanel));
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/Panel/Reward"), " +100");
    EXPECT_EQ(H.TextOf(kWatch), " +100");
    Analytics.Lines.clear();
    ASSERT_TRUE(H.Tap(kWatch));
    EXPECT_TRUE(Sent("custom watch_earn_clicked"));
    EXPECT_TRUE(Sent("design Watch_Earn_Clicked -1"));
    WatchAd();
    EXPECT_FALSE(H.IsVisible(kPanel));
    EXPECT_EQ(Gold(), 1100);
    EXPECT_TRUE(Sent("earn RewardedAd Gold 100"));
}

TEST_F(MainMenuTest, WithoutAnAdTheWatchAndEarnTileIsDisabledAndSaysWhy) {
    const std::string reward = std::string(kMenuButton) + "/Reward";
    auto alpha = [this] { return H.Find(kMenuButton)->GetComponent<UI::CanvasGroup>()->Alpha; };
    Open(1000);
    EXPECT_FALSE(H.Find(kMenuButton)->GetComponent<UI::Button>()->IsPressable());
    H.Tap(kMenuButton);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(kPanel));
    EXPECT_EQ(H.TextOf(reward), "No ad ready");
    EXPECT_LT(alpha(), 1.0f);

    // An advertisement coming in offers it at once.
    WithAds();
    EXPECT_EQ(H.TextOf(reward), " +100");
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_TRUE(H.Tap(kMenuButton));
}

TEST_F(MainMenuTest, WatchAndEarnWithoutAnAdSaysTryAgainForHalfASecond) {
    // The panel opened while an advertisement was ready, and it has gone since.
    Open(1000);
    H.Find(kPanel)->GetComponent<Popup>()->Enter();
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(H.Tap(kWatch));
    EXPECT_EQ(H.TextOf(kWatch), "Try again later");
    H.Advance(0.25f, kStep);
    // A second press starts the half second again.
    ASSERT_TRUE(H.Press(kWatch));
    H.Advance(0.375f, kStep);
    EXPECT_EQ(H.TextOf(kWatch), "Try again later");
    H.Advance(0.125f, kStep);
    EXPECT_EQ(H.TextOf(kWatch), " +100");
    EXPECT_TRUE(H.IsVisible(kPanel));
    WatchAd();
    EXPECT_EQ(Gold(), 1000);
}

TEST_F(MainMenuTest, TheBackButtonClosesEachPopupBeforeAskingToQuit) {
    WithAds();
    Open(0);
    ASSERT_TRUE(H.IsVisible(kNoGold));
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(kNoGold));
    EXPECT_FALSE(H.IsVisible("Canvas/Popups/QuitPopup"));
    EXPECT_EQ(Gold(), 0);

    ASSERT_TRUE(H.Tap(kMenuButton));
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(H.IsVisible(kPanel));
    H.PressKey(Engine::KeyCode::Escape);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(kPanel));
    EXPECT_FALSE(H.IsVisible("Canvas/Popups/QuitPopup"));

    H.PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(H.IsVisible("Canvas/Popups/QuitPopup"));
}

TEST_F(MainMenuTest, AnAdWatchedAfterItsOfferHasGoneIsStillPaid) {
    WithAds();
    Open(1000);
    ASSERT_TRUE(H.Tap(kMenuButton));
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(H.Tap(kWatch));
    WatchAd();
    EXPECT_FALSE(H.IsVisible(kPanel));
    EXPECT_EQ(Gold(), 1100);

    // The no-gold offer's reward too, though its popup has gone.
    Open(0);
    ASSERT_TRUE(H.Press(kAd));
    WatchAd();
    EXPECT_FALSE(H.IsVisible(kNoGold));
    EXPECT_EQ(Gold(), 500);

    // The back button while the advertisement plays closes the advertisement: nothing is paid.
    Open(0);
    ASSERT_TRUE(H.Press(kAd));
    H.Step(kStep);
    ASSERT_TRUE(H.IsVisible("HouseAd"));
    H.PressKey(Engine::KeyCode::Escape);
    EXPECT_FALSE(H.IsVisible("HouseAd"));
    WatchAd();
    EXPECT_EQ(Gold(), 0);
}

TEST(RotationEffect, TurnsAtItsSpeedInEitherDirection) {
    struct Case {
        bool Clockwise;
        float Degrees;
    };
    for (const Case c : {Case{true, 270.0f}, Case{false, 90.0f}}) {
        Engine::Harness h;
        auto& spin = h.GetWorld().CreateObject("Light").AddComponent<App::RotationEffect>();
        spin.RotationSpeed = 45;
        spin.isClockWise = c.Clockwise;
        h.Advance(2.0f, kStep);
        EXPECT_NEAR(spin.GetGameObject().GetTransform().LocalEulerAngles().z, c.Degrees, 0.05f)
            << c.Clockwise;
    }
}

}  // namespace
}  // namespace Tesk::App
