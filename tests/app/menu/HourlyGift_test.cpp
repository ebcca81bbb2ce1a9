#include "app/menu/HourlyGift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "app/menu/MenuParts.h"
#include "app/menu/MiniGameButtons.h"
#include "app/menu/References.h"
#include "app/minigames/MiniGameController.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

constexpr double kNewYear = 1767225600.0;  // 2026-01-01 00:00 UTC
constexpr float kStep = 0.125f;
constexpr const char* kGift = "Canvas/Screen/GiftSlot/HourlyGift";
constexpr const char* kLabel = "Canvas/Screen/GiftSlot/HourlyGift/Label";
constexpr const char* kCoins = "Canvas/Screen/GiftCoins";

/// The menu's slots with only the gift and the mini-game buttons built into them, over the
/// shipped texts and an in-memory store that outlives scene loads (a restart of the menu).
class HourlyGiftTest : public ::testing::Test {
protected:
    HourlyGiftTest() {
        Ctx.ReportTo(Analytics, &Store.Store());
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &Store.Store());
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            App::MenuLayout layout = App::LayOutMenu(world, Ctx);
            BuildHourlyGift(world, layout);
        });
        H.SetNow(kNewYear);
    }

    Save::PlayerData& Player() { return Store.Store().PlayerData(); }
    double Gold() { return InfNumber::ToInt(Player().Gold); }
    void OpenMenu() { H.LoadScene("1_Menu"); }
    App::HourlyGiftButton& Gift() {
        Engine::GameObject* gift = H.Find(kGift);
        EXPECT_NE(gift, nullptr);
        return *gift->GetComponent<App::HourlyGiftButton>();
    }
    bool Pressable() { return H.Find(kGift)->GetComponent<UI::Button>()->IsPressable(); }
    std::string Picture() {
        return H.Find(std::string(kGift) + "/Icon")->GetComponent<UI::Image>()->Sprite;
    }
    size_t CoinsInFlight() { return H.Find(kCoins)->ChildCount(); }
    size_t Played(std::string_view clip) {
        const auto& effects = Testing::AudioOf(H).Effects;
        return static_cast<size_t>(std::count(effects.begin(), effects.end(), clip));
    }

    Testing::RecordingAnalytics Analytics;
    Testing::LiveStore Store;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
};

TEST_F(HourlyGiftTest, NewPlayerFindsTheGiftReadyAndBreathing) {
    OpenMenu();
    EXPECT_EQ(H.TextOf(kLabel), "Ready!");
    EXPECT_TRUE(Pressable());
    EXPECT_EQ(Picture(), "menu/gift_ready");
    H.Advance(1.0f, kStep);
    EXPECT_NEAR(H.Find(kGift)->GetTransform().LocalScale.x, 1.05f, 1e-4f);
    H.Advance(1.0f, kStep);
    EXPECT_NEAR(H.Find(kGift)->GetTransform().LocalScale.x, 0.95f, 1e-4f);
}

TEST_F(HourlyGiftTest, ClaimPaysFiveHundredOnceWhenTheFirstCoinLands) {
    OpenMenu();
    const double before = Gold();
    EXPECT_TRUE(H.Tap(kGift));
    EXPECT_DOUBLE_EQ(Player().LastHourlyTime, H.GetEngine().GetWallClock().Now());
    EXPECT_TRUE(Player().Dirty);
    EXPECT_EQ(Played("_sevenUpWin"), 1U);
    EXPECT_EQ(Analytics.Lines, (std::vector<std::string>{"custom hourly_gift_claimed",
                                                         "design Hourly_Gift_Claimed -1"}));
    // Counting down at once, back at rest, and closed to further presses.
    EXPECT_EQ(H.TextOf(kLabel), " 59m 59s");
    EXPECT_FALSE(Pressable());
    EXPECT_EQ(Picture(), "menu/gift_countdown");
    EXPECT_FLOAT_EQ(H.Find(kGift)->GetTransform().LocalScale.x, 1.0f);
    EXPECT_EQ(CoinsInFlight(), 1U);
    EXPECT_DOUBLE_EQ(Gold(), before) << "paid before any coin landed";

    size_t most = 0;
    for (int frame = 0; frame < 8; ++frame) {
        H.Step(0.0625f);
        most = std::max(most, CoinsInFlight());
    }
    EXPECT_DOUBLE_EQ(Gold(), before + 500.0);
    EXPECT_GE(most, 1U);
    H.Advance(1.0f, kStep);
    EXPECT_EQ(CoinsInFlight(), 0U) << "every coin is gone once it lands";
    EXPECT_DOUBLE_EQ(Gold(), before + 500.0) << "five coins, one payment";

    // A press while counting down, and a direct claim, change nothing.
    H.Tap(kGift);
    Gift().Claim();
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 500.0);
    EXPECT_EQ(Played("_sevenUpWin"), 1U);
}

TEST_F(HourlyGiftTest, CountdownStepsOncePerRealSecondAndRunsOnAcrossARestart) {
    OpenMenu();
    H.Tap(kGift);
    // What the claim paid shows for a moment once the first coin lands; the count runs on.
    H.Advance(1.0f, kStep);
    EXPECT_EQ(H.TextOf(kLabel), "+500 ");
    H.Advance(1.0f, kStep);
    EXPECT_EQ(H.TextOf(kLabel), " 59m 57s");
    H.GetEngine().GetTime().SetTimeScale(0.0f);  // the game's time scale does not slow it
    H.Advance(2.0f, kStep);
    EXPECT_EQ(H.TextOf(kLabel), " 59m 55s");
    H.GetEngine().GetTime().SetTimeScale(1.0f);

    // Twenty minutes later the menu opens again on the same records.
    H.AdvanceNow(20 * 60);
    OpenMenu();
    EXPECT_EQ(H.TextOf(kLabel), " 39m 54s");
    EXPECT_NEAR(Gift().RemainingTime(), 40 * 60 - 5, 0.5);
    EXPECT_FALSE(Pressable());

    // Once the hour is out it opens by itself.
    H.AdvanceNow(39 * 60 + 49);
    OpenMenu();
    H.Advance(6.0f, kStep);
    EXPECT_FALSE(Gift().IsReady());
    H.Advance(2.0f, kStep);
    EXPECT_TRUE(Gift().IsReady());
    EXPECT_EQ(H.TextOf(kLabel), "Ready!");
}

TEST_F(HourlyGiftTest, TimeAwayInTheBackgroundCountsOnlyWhenTheMenuIsNextShown) {
    OpenMenu();
    H.Tap(kGift);
    H.Advance(2.0f, kStep);
    EXPECT_EQ(H.TextOf(kLabel), " 59m 57s");
    // Ten minutes in the background: no frames ran, the count goes on where it stopped.
    H.GetEngine().SetApplicationPaused(true);
    H.AdvanceNow(600.0);
    H.GetEngine().SetApplicationPaused(false);
    H.Advance(1.0f, kStep);
    EXPECT_EQ(H.TextOf(kLabel), " 59m 56s");
    OpenMenu();
    EXPECT_EQ(H.TextOf(kLabel), " 49m 55s");
}

TEST_F(HourlyGiftTest, AnHourPassingMakesItReady) {
    Player().LastHourlyTime = kNewYear - 10.0;
    OpenMenu();
    EXPECT_FALSE(Gift().IsReady());
    H.AdvanceNow(3600);
    OpenMenu();
    EXPECT_TRUE(Gift().IsReady());
    EXPECT_TRUE(Pressable());
}

TEST_F(HourlyGiftTest, ClockTurnedBackNeverLocksItLongerThanAnHourNorPaysTwice) {
    OpenMenu();
    H.Tap(kGift);
    H.Advance(1.0f, kStep);
    const double paid = Gold();
    const double claim = Player().LastHourlyTime;
    // The phone's clock goes back a day: the claim now lies in the future.
    H.SetNow(claim - 86400.0);
    OpenMenu();
    EXPECT_FALSE(Gift().IsReady());
    EXPECT_LE(Gift().RemainingTime(), 3600.0);
    EXPECT_EQ(H.TextOf(kLabel), " 59m 57s") << "no day-long countdown";
    EXPECT_DOUBLE_EQ(Player().LastHourlyTime, claim) << "the claim is kept as made";
    // It stays at most an hour even if the clock never comes forward again.
    H.AdvanceNow(3600.0);
    OpenMenu();
    EXPECT_TRUE(Gift().IsReady());
    EXPECT_DOUBLE_EQ(Gold(), paid) << "seeing it ready again paid nothing";
    H.Tap(kGift);
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), paid + 500.0);
}

TEST_F(HourlyGiftTest, ClockTurnedBackThenSetRightDoesNotPayAgain) {
    OpenMenu();
    H.Tap(kGift);
    H.Advance(1.0f, kStep);
    const double paid = Gold();
    const double claim = Player().LastHourlyTime;
    H.SetNow(claim - 3600.0);
    OpenMenu();
    H.Advance(5.0f, kStep);
    H.SetNow(claim + 10.0);
    OpenMenu();
    EXPECT_FALSE(Gift().IsReady()) << "an hour of clock, seconds of real time";
    EXPECT_NEAR(Gift().RemainingTime(), 3600.0 - 7.0, 1.0);
    H.Tap(kGift);
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), paid);
    // Nor the clock set an hour forward: real time decides.
    H.SetNow(claim + 3600.0);
    OpenMenu();
    EXPECT_FALSE(Gift().IsReady());
    H.AdvanceNow(3600.0);
    OpenMenu();
    EXPECT_TRUE(Gift().IsReady());
}

TEST_F(HourlyGiftTest, DamagedClaimTimeIsDroppedWithALogLine) {
    Player().LastHourlyTime = std::numeric_limits<double>::quiet_NaN();
    OpenMenu();
    EXPECT_TRUE(Gift().IsReady());
    EXPECT_DOUBLE_EQ(Player().LastHourlyTime, 0.0);
    EXPECT_TRUE(H.GetEngine().GetLog().Contains("the last claim time is not a number"));
}

TEST_F(HourlyGiftTest, LeavingTheMenuBeforeTheFirstCoinLandsStillPays) {
    OpenMenu();
    const double before = Gold();
    H.Tap(kGift);
    H.Find("Canvas/Screen")->SetActive(false);
    EXPECT_DOUBLE_EQ(Gold(), before + 500.0);
    H.Find("Canvas/Screen")->SetActive(true);
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 500.0);
    EXPECT_FALSE(Gift().IsReady());

    H.AdvanceNow(3600.0);
    OpenMenu();
    const double again = Gold();
    H.Tap(kGift);
    OpenMenu();  // the scene goes away mid-claim
    EXPECT_DOUBLE_EQ(Gold(), again + 500.0);
    EXPECT_FALSE(Gift().IsReady());
}

TEST_F(HourlyGiftTest, MiniGameButtonsShowTicketsAndOpenTheirGames) {
    auto& tickets = Store.Store().MiniGameData();
    OpenMenu();
    const std::string slot = "Canvas/Screen/MiniGameSlot/";
    EXPECT_EQ(H.TextOf(slot + "SpinButton/Badge/Count"), "1");
    EXPECT_EQ(H.TextOf(slot + "ScratchButton/Badge/Count"), "2");
    EXPECT_EQ(H.TextOf(slot + "SevenUpButton/Badge/Count"), "5");
    EXPECT_EQ(H.TextOf(slot + "SevenUpButton/Name"), "Seven Up Seven Down");
    EXPECT_TRUE(H.IsVisible(slot + "SpinButton/Ready"));
    EXPECT_FALSE(H.IsVisible(slot + "SpinButton/Countdown"));

    // Out of tickets: no badge, the time until the refill instead.
    const double now = H.GetEngine().GetWallClock().Now();
    tickets.LastScratchTime = now - 600.0 + 0.5;
    tickets.ChangeScratches(-2);
    EXPECT_FALSE(H.IsVisible(slot + "ScratchButton/Badge"));
    EXPECT_TRUE(H.IsVisible(slot + "ScratchButton/Countdown"));
    EXPECT_EQ(H.TextOf(slot + "ScratchButton/Countdown"), "5h 50m");
    tickets.LastSevenUpTime = now - 9000.0 + 299.5;
    tickets.ChangeSevenUp(-5);
    EXPECT_EQ(H.TextOf(slot + "SevenUpButton/Countdown"), " 4m 59s");
    H.Advance(1.0f, kStep);
    EXPECT_EQ(H.TextOf(slot + "SevenUpButton/Countdown"), " 4m 58s");
    EXPECT_FLOAT_EQ(H.Find(slot + "SevenUpButton")->GetTransform().LocalScale.x, 1.0f);
    tickets.ChangeSevenUp(3);
    EXPECT_EQ(H.TextOf(slot + "SevenUpButton/Badge/Count"), "3");

    const std::string hub = "Canvas/Popups/MiniGameHub";
    EXPECT_FALSE(H.IsVisible(hub + "/Frame"));
    EXPECT_TRUE(H.Tap(slot + "ScratchButton"));
    H.Advance(0.5f, kStep);
    EXPECT_TRUE(H.IsVisible(hub + "/ScratchMiniGame"));
    EXPECT_FALSE(H.IsVisible("Canvas/Screen"));
    EXPECT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back())
        << "the back button closes it";
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(hub + "/Frame"));
    EXPECT_TRUE(H.IsVisible(slot + "SpinButton"));
    EXPECT_TRUE(H.Tap(slot + "SpinButton"));
    H.Advance(0.5f, kStep);
    EXPECT_TRUE(H.IsVisible(hub + "/SpinMiniGame"));
    EXPECT_TRUE(H.Tap(hub + "/Frame/BackButton"));
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(hub + "/Frame"));
}

TEST_F(HourlyGiftTest, TilesHoldStillWhileAPopupCoversThem) {
    OpenMenu();
    const std::string spin = "Canvas/Screen/MiniGameSlot/SpinButton";
    auto scale = [this](const std::string& path) {
        return H.Find(path)->GetTransform().LocalScale.x;
    };
    H.Advance(0.5f, kStep);
    // The hub is the popup this part of the menu has: a game opened over the tiles.
    ASSERT_TRUE(H.Tap(spin));
    H.Advance(0.5f, kStep);
    ASSERT_TRUE(H.IsVisible("Canvas/Popups/MiniGameHub/Frame"));
    const float gift = scale(kGift);
    const float tile = scale(spin);
    H.Advance(2.5f, kStep);
    EXPECT_FLOAT_EQ(scale(kGift), gift);
    EXPECT_FLOAT_EQ(scale(spin), tile);

    EXPECT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.75f, kStep);
    EXPECT_NE(scale(kGift), gift) << "breathing again once the card has gone";
    EXPECT_NE(scale(spin), tile);
}

TEST_F(HourlyGiftTest, ATallScreenSpreadsItsExtraHeightOverTheGaps) {
    // The gap between the tiles and the play buttons, on a 9:16 canvas and a 9:20 one.
    auto gapAbovePlay = [this](float height) {
        H.GetEngine().SetCanvasSize({1080, height});
        OpenMenu();
        H.Step(kStep);
        const auto tiles =
            H.Find("Canvas/Screen/MiniGameSlot")->GetComponent<UI::RectTransform>()->CanvasRect();
        const auto play =
            H.Find("Canvas/Screen/PlaySlot")->GetComponent<UI::RectTransform>()->CanvasRect();
        // Whichever way up the canvas counts, the gap is between the nearer edges.
        return std::max(tiles.Min().y, play.Min().y) - std::min(tiles.Max().y, play.Max().y);
    };
    const float regular = gapAbovePlay(1920);
    const float tall = gapAbovePlay(2400);
    EXPECT_GE(regular, 0.0f);
    EXPECT_LT(tall - regular, 480.0f / 3) << "most of the 480 extra units go elsewhere";
    EXPECT_GT(tall, regular) << "and some of them here";
}

TEST(HourlyGiftText, MiniGameTimerShowsHoursFromAnHourUp) {
    Engine::Harness h{Testing::PhoneWith(4096)};
    h.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
    h.Step();
    EXPECT_EQ(App::HourlyGiftButton::ConvertToTimerFormat(3599.6), " 59m 59s");
    EXPECT_EQ(App::MiniGameController::ConvertToTimerFormat(299.5), " 4m 59s");
    EXPECT_EQ(App::MiniGameController::ConvertToTimerFormat(21599), "5h 59m");
    EXPECT_EQ(App::MiniGameController::ConvertToTimerFormat(3600), "1h 0m");
    EXPECT_EQ(App::MiniGameController::ConvertToTimerFormat(-5), " 0m 0s");
}

}  // namespace
}  // namespace Tesk::App
