#include "app/minigames/MiniGameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu/MenuParts.h"
#include "app/menu/MiniGameButtons.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "core/minigames/MiniGames.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/localization/LocalizationHolder.h"
#include "services/notifications/Reminders.h"

namespace Tesk::App {
namespace {

constexpr double kNewYear = 1767225600.0;  // 2026-01-01 00:00 UTC
constexpr float kStep = 0.125f;
constexpr const char* kHub = "Canvas/Popups/MiniGameHub";
constexpr const char* kFrame = "Canvas/Popups/MiniGameHub/Frame";
constexpr const char* kCoins = "Canvas/Popups/MiniGameHub/Coins";
constexpr const char* kViews[] = {"SpinMiniGame", "ScratchMiniGame", "SevenUpDown"};

/// The menu's slots with the hub and the mini-game buttons built into them, over the shipped
/// texts and an in-memory store that outlives scene loads (a restart of the menu).
class MiniGameHubTest : public ::testing::Test {
protected:
    MiniGameHubTest() {
        Ctx.Context.Reminders = &Reminders;
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &Store.Store());
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            Layout = App::LayOutMenu(world, Ctx);
            Hub = &App::BuildMiniGameHub(world, Layout);
            App::BuildMiniGameButtons(world, Layout);
        });
        H.SetNow(kNewYear);
    }

    void OpenMenu() { H.LoadScene("1_Menu"); }
    Save::MinigameData& Tickets() { return Store.Store().MiniGameData(); }
    double Gold() { return InfNumber::ToInt(Store.Store().PlayerData().Gold); }
    double Now() { return H.GetEngine().GetWallClock().Now(); }
    size_t CoinsInFlight() { return H.Find(kCoins)->ChildCount(); }
    bool BackPressable() {
        return H.Find(std::string(kFrame) + "/BackButton")
            ->GetComponent<UI::Button>()
            ->IsPressable();
    }
    /// The texts the hub's countdown raised, by game.
    std::vector<std::string> Texts(MiniGameType game) {
        std::vector<std::string> texts;
        for (const auto& [type, text] : Raised) {
            if (type == game) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    void Listen() {
        Raised.clear();
        Listening =
            Hub->CountdownChanged().Connect([this](MiniGameType type, const std::string& text) {
                Raised.push_back({type, text});
            });
    }
    /// A win of `prize` from `from`, as a game plays it: start, keep, show.
    void Win(int64_t prize, std::vector<Engine::Vec2> from, MiniGameType game) {
        Hub->OnStartedMiniGame();
        Hub->KeepDecidedPrize(game, prize);
        Hub->SetPrizeText(true, prize, std::move(from), Analytics::ItemTypes::Scratch);
    }

    Testing::LiveStore Store;
    Notifications::NoReminders Reminders;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    App::MenuLayout Layout;
    App::MiniGameController* Hub = nullptr;
    std::vector<std::pair<MiniGameType, std::string>> Raised;
    Connection Listening;
};

TEST_F(MiniGameHubTest, EachGameOpensOverTheMenuAndBackClosesItUnlessAPlayRuns) {
    OpenMenu();
    ASSERT_EQ(Layout.MiniGames, Hub);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::None);
    EXPECT_FALSE(H.IsVisible(kFrame));
    for (size_t i = 0; i < MiniGames::kGames.size(); ++i) {
        const MiniGameType type = MiniGames::kGames[i];
        Hub->OpenMiniGame(type);
        H.Advance(0.25f, kStep);
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(H.IsVisible(std::string(kHub) + "/" + kViews[j]), i == j) << i << j;
        }
        EXPECT_TRUE(H.IsVisible(kFrame)) << i;
        EXPECT_TRUE(H.IsVisible(std::string(kHub) + "/Backdrop")) << i;
        EXPECT_FALSE(H.IsVisible("Canvas/Screen")) << i;
        EXPECT_FALSE(H.IsVisible(std::string(kFrame) + "/WinText")) << i;
        EXPECT_EQ(H.TextOf(std::string(kFrame) + "/GoldPanel/Gold"), " 5K");
        EXPECT_EQ(Hub->OpenGame(), type);
        EXPECT_EQ(Layout.Overlays->Top(), H.Find(kHub)) << i;

        EXPECT_TRUE(Layout.Overlays->Back()) << i;
        H.Advance(0.25f, kStep);
        EXPECT_FALSE(H.IsVisible(kFrame)) << i;
        EXPECT_FALSE(H.IsVisible(std::string(kHub) + "/" + kViews[i])) << i;
        EXPECT_TRUE(H.IsVisible("Canvas/Screen")) << i;
        EXPECT_EQ(Hub->OpenGame(), MiniGameType::None) << i;
        EXPECT_EQ(Layout.Overlays->Top(), nullptr) << i;
    }
    Hub->OpenMiniGame(MiniGameType::None);
    EXPECT_FALSE(H.IsVisible(kFrame));

    // A play takes the back button and the back key away until its result is known.
    Hub->OpenMiniGame(MiniGameType::SevenUp);
    Hub->OnStartedMiniGame();
    EXPECT_FALSE(BackPressable());
    EXPECT_TRUE(Layout.Overlays->Back()) << "the key is taken, and does nothing";
    H.Advance(0.25f, kStep);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::SevenUp);
    EXPECT_TRUE(H.IsVisible(kFrame));
    Hub->SetPrizeText(false, 0, {}, Analytics::ItemTypes::None);
    EXPECT_TRUE(BackPressable());
    EXPECT_TRUE(H.Tap(std::string(kFrame) + "/BackButton"));
    H.Advance(0.25f, kStep);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::None);
}

TEST_F(MiniGameHubTest, AThreePositionWinFliesFifteenCoinsAndCreditsOnceOnTheFirstLanding) {
    OpenMenu();
    Hub->OpenMiniGame(MiniGameType::Scratch);
    const double before = Gold();
    Win(2500, {{200, 900}, {540, 900}, {880, 900}}, MiniGameType::Scratch);
    EXPECT_TRUE(H.IsVisible(std::string(kFrame) + "/WinText"));
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/WinText"), "You won");
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/PrizeText"), " 2,500");
    EXPECT_EQ(Hub->CoinsSpawned(), 3);
    EXPECT_FALSE(BackPressable());
    EXPECT_TRUE(Store.Store().Preferences().HasKey(MiniGameController::kKeptPrizeKey));

    // The first coins land after half a second; the later ones still fly.
    H.Advance(0.375f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before) << "credited before a coin landed";
    H.Advance(0.25f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 2500.0);
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/GoldPanel/Gold"), " 7.5K");
    EXPECT_GT(CoinsInFlight(), 0U);
    EXPECT_TRUE(BackPressable());
    EXPECT_EQ(Hub->GetState(), MiniGameController::State::Idle);
    EXPECT_FALSE(Store.Store().Preferences().HasKey(MiniGameController::kKeptPrizeKey));
    H.Advance(1.0f, kStep);
    EXPECT_EQ(Hub->CoinsSpawned(), 15);
    EXPECT_EQ(CoinsInFlight(), 0U);
    EXPECT_DOUBLE_EQ(Gold(), before + 2500.0) << "fifteen coins, one credit";
}

TEST_F(MiniGameHubTest, ClosingMidFlightStillCreditsOnceAndAKeptPrizeIsPaidAtTheNextStart) {
    OpenMenu();
    Hub->OpenMiniGame(MiniGameType::Spin);
    const double before = Gold();
    Win(1000, {{540, 1000}}, MiniGameType::Spin);
    H.Step(0.125f);
    Hub->CloseMiniGame();
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 1000.0);
    // Kept and killed before the coins landed: the menu's next build pays it, once.
    Hub->OpenMiniGame(MiniGameType::SevenUp);
    Hub->OnStartedMiniGame();
    Hub->KeepDecidedPrize(MiniGameType::SevenUp, 3000);
    OpenMenu();
    H.Advance(0.25f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 4000.0);
    EXPECT_FALSE(Store.Store().Preferences().HasKey(MiniGameController::kKeptPrizeKey));
    OpenMenu();
    H.Advance(0.25f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before + 4000.0);
    // A loss keeps nothing.
    Hub->OnStartedMiniGame();
    Hub->KeepDecidedPrize(MiniGameType::SevenUp, 0);
    EXPECT_FALSE(Store.Store().Preferences().HasKey(MiniGameController::kKeptPrizeKey));
}

TEST_F(MiniGameHubTest, ALossShowsItsAmountAndTheClearingCallHidesTheLine) {
    OpenMenu();
    Hub->OpenMiniGame(MiniGameType::SevenUp);
    const double before = Gold();
    Hub->OnStartedMiniGame();
    Hub->SetPrizeText(true, -1500, {{540, 900}}, Analytics::ItemTypes::None);
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/WinText"), "You lost");
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/PrizeText"), " 1,500");
    EXPECT_TRUE(BackPressable());
    EXPECT_EQ(Hub->CoinsSpawned(), 0);
    H.Advance(1.0f, kStep);
    EXPECT_DOUBLE_EQ(Gold(), before);
    // A loss leaves the play running: the next win still credits.
    EXPECT_EQ(Hub->GetState(), MiniGameController::State::Playing);

    Hub->SetPrizeText(false, 0, {}, Analytics::ItemTypes::None);
    EXPECT_FALSE(H.IsVisible(std::string(kFrame) + "/WinText"));
    EXPECT_FALSE(H.IsVisible(std::string(kFrame) + "/PrizeText"));
    EXPECT_EQ(H.TextOf(std::string(kFrame) + "/PrizeText"), " 00");
    EXPECT_TRUE(BackPressable());
    EXPECT_DOUBLE_EQ(Gold(), before);
}

TEST_F(MiniGameHubTest, CountdownsRefillWhenDueAndStepOncePerSecondHoweverOftenStarted) {
    // Due exactly now: refilled at the hub's start, and no text raised.
    Tickets().Spin = 0;
    Tickets().SpinWatched = true;
    Tickets().LastSpinTime = kNewYear - 21600.0;
    Tickets().SevenUp = 7;
    Tickets().SevenUpWatched = true;
    Tickets().LastSevenUpTime = kNewYear - 9000.0;
    Tickets().Scratch = 0;
    Tickets().LastScratchTime = kNewYear - 600.0 + 0.5;
    OpenMenu();
    Listen();
    EXPECT_EQ(Tickets().Spin, 1);
    EXPECT_FALSE(Tickets().SpinWatched);
    EXPECT_EQ(Tickets().SevenUp, 7);
    EXPECT_FALSE(Tickets().SevenUpWatched);
    EXPECT_EQ(Tickets().Scratch, 0);
    EXPECT_NEAR(Hub->RemainingTime(MiniGameType::Scratch), 21000.5, 0.1);
    EXPECT_EQ(Hub->TimeText(MiniGameType::Scratch), "5h 50m");
    EXPECT_EQ(H.TextOf("Canvas/Screen/MiniGameSlot/ScratchButton/Countdown"), "5h 50m");
    EXPECT_TRUE(H.IsVisible("Canvas/Screen/MiniGameSlot/SpinButton/Badge"));

    Tickets().LastScratchTime = Now() - 21600.0 + 3.5;
    Hub->StartCountdown(MiniGameType::Scratch);
    Hub->StartCountdown(MiniGameType::Scratch);
    H.Advance(2.0f, kStep);
    Hub->StartCountdown(MiniGameType::Scratch);
    EXPECT_EQ(Texts(MiniGameType::Scratch),
              (std::vector<std::string>{" 0m 3s", " 0m 3s", " 0m 2s", " 0m 1s", " 0m 1s"}));
    EXPECT_TRUE(Texts(MiniGameType::Spin).empty());
    EXPECT_EQ(H.TextOf("Canvas/Screen/MiniGameSlot/ScratchButton/Countdown"), " 0m 1s");
    H.Advance(3.0f, kStep);
    EXPECT_EQ(Tickets().Scratch, 2);
    EXPECT_TRUE(H.IsVisible("Canvas/Screen/MiniGameSlot/ScratchButton/Badge"));
    const std::vector<std::string> texts = Texts(MiniGameType::Scratch);
    ASSERT_EQ(texts.size(), 6U) << "no text once the time is up";
    EXPECT_EQ(texts.back(), " 0m 0s");
    EXPECT_EQ(Reminders.Resets, 0) << "only a play plans the reminders again";
}

TEST_F(MiniGameHubTest, AnOpenedReminderOpensTheGameItAnnouncedOnceTheMenuIsUp) {
    // Opened from outside: the game starts with it.
    Ctx.Context.OpenOnMenu = MiniGameType::Scratch;
    OpenMenu();
    H.Advance(0.25f, kStep);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::Scratch);
    EXPECT_EQ(Ctx.Context.OpenOnMenu, MiniGameType::None);

    // Opened while another game is open: that game stays.
    Ctx.Context.OpenOnMenu = MiniGameType::Spin;
    H.Advance(0.25f, kStep);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::Scratch);
    EXPECT_EQ(Ctx.Context.OpenOnMenu, MiniGameType::None);

    // Opened while the menu shows: at once.
    Hub->CloseMiniGame();
    Ctx.Context.OpenOnMenu = MiniGameType::SevenUp;
    H.Advance(0.25f, kStep);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::SevenUp);
    EXPECT_TRUE(H.IsVisible(std::string(kHub) + "/SevenUpDown"));
}

TEST_F(MiniGameHubTest, AClockSetBackwardsNeitherRefillsEarlyNorCountsPastTheCooldown) {
    OpenMenu();
    Hub->OpenMiniGame(MiniGameType::SevenUp);
    Tickets().ChangeSevenUp(-5);
    Hub->SetLastPlayTime(MiniGameType::SevenUp);
    Hub->ResetNotifications();
    EXPECT_EQ(Reminders.Resets, 1);
    EXPECT_DOUBLE_EQ(Tickets().LastSevenUpTime, Now());

    // Turned back a day: the cooldown is still 2.5 h, not 26.5 h.
    H.GetEngine().GetWallClock().Set(Now() - 86400.0);
    Hub->StartCountdown(MiniGameType::SevenUp);
    EXPECT_DOUBLE_EQ(Hub->RemainingTime(MiniGameType::SevenUp), 9000.0);
    // Then set forward past the cooldown with no time passing: still locked.
    H.GetEngine().GetWallClock().Set(Now() + 86400.0 + 9001.0);
    OpenMenu();
    EXPECT_EQ(Tickets().SevenUp, 0);
    EXPECT_GT(Hub->RemainingTime(MiniGameType::SevenUp), 8990.0);
    EXPECT_LE(Hub->RemainingTime(MiniGameType::SevenUp), 9000.0);
    // Real time passing refills it.
    H.GetEngine().GetWallClock().Advance(9000.0);
    OpenMenu();
    EXPECT_EQ(Tickets().SevenUp, 5);
    EXPECT_DOUBLE_EQ(Hub->RemainingTime(MiniGameType::SevenUp), 0.0);
    EXPECT_EQ(Hub->TimeText(MiniGameType::SevenUp), " 0m 0s");
}

TEST(MiniGameHubText, CountdownTextsOfTheCooldowns) {
    Engine::Harness h{Testing::PhoneWith(4096)};
    h.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
    h.Step();
    EXPECT_EQ(MiniGameController::ConvertToTimerFormat(299.5), " 4m 59s");
    EXPECT_EQ(MiniGameController::ConvertToTimerFormat(21599), "5h 59m");
    EXPECT_EQ(MiniGameController::ConvertToTimerFormat(3600), "1h 0m");
}

}  // namespace
}  // namespace Tesk::App
