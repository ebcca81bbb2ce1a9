#include "app/match/WinLosePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/match/GameController.h"
#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/match/Stake.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using Save::PlayMode;
using namespace Testing;

constexpr float kFrame = 1.0f / 64.0f;

/// The match's end as the player meets it: a real controller (its views stubbed but the end
/// panel) settling into live records, the real end panel of the match's mode over the
/// shipped tables and texts, and the scene's overlay stack. The developer key settles.
class EndPanelFlow : public ::testing::Test, protected StubMatchViews<> {
protected:
    struct Forward : IEndPanel {
        WinLosePanel* Panel = nullptr;
        void ShowWinLose(const MatchResult& result) override { Panel->ShowWinLose(result); }
    };

    EndPanelFlow() {
        ctx.ReportTo(analytics, &store.Store());
        auto tables =
            Configuration::LoadConfigs(std::filesystem::path(YATZY_SOURCE_ASSETS_DIR) / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
            ctx.Context.Tables = Tables.get();
        }
        h.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        h.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &store.Store());
        settings.Events = &ctx.Bus;
        settings.Delays = &delays;
        settings.DeveloperKeys = true;
        journal.Clock = &h.GetEngine().GetTime();
        h.GetWorld().RegisterScene("0_SplashScreen", [](Engine::World&) {});
        h.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = SceneKit::MakeCanvas(world);
            forward.Panel = &BuildWinLosePanel(world, canvas, Game().PlayModeType, tutorial, ctx);
            auto& overlays = canvas.AddComponent<OverlayStack>();
            overlays.Reorders = false;
            GameController::Views views = Views();
            world.CreateObject("GameController")
                .AddComponent<GameController>(
                    GameController::Views{.PlayerDice = views.PlayerDice,
                                          .OpponentDice = views.OpponentDice,
                                          .Bodies = views.Bodies,
                                          .Hud = views.Hud,
                                          .YatzyTable = views.YatzyTable,
                                          .YahtzeeTable = views.YahtzeeTable,
                                          .Celebration = views.Celebration,
                                          .EndPanel = forward,
                                          .Tutorial = views.Tutorial,
                                          .Ads = views.Ads,
                                          .Rolls = views.Rolls},
                    settings, &store.Store());
        });
        Game().PlayModeType = PlayMode::Multi;
        Game().Bet = InfNumber(1000);
    }

    Save::GameData& Game() { return store.Store().GameData(); }
    Save::PlayerData& Player() { return store.Store().PlayerData(); }
    GameController& C() { return *h.GetWorld().FindObjectOfType<GameController>(); }
    std::string GoldText() { return Player().Gold.ToString(); }
    std::string Scene() { return h.GetWorld().ActiveScene().Name(); }
    bool Shown(const std::string& path) { return h.IsVisible(path); }
    /// The end panel of the record's mode, or a path below it.
    std::string Panel(const std::string& below = "") {
        const std::string root =
            Game().PlayModeType == PlayMode::Solo ? "Canvas/WinLoseSolo" : "Canvas/WinLoseMulti";
        return below.empty() ? root : root + "/" + below;
    }

    /// The match scene, as the splash scene hands over to it.
    void OpenMatch() {
        hud.RollShowsAt = 0.0;
        h.LoadScene("2_Game");
        h.Step(kFrame);
    }
    /// Settles at once: against the computer 0 : 0 is a tie and a scored Chance against nothing
    /// a win; alone, nothing misses any target.
    void Settle(bool win) {
        if (win) {
            for (double end = journal.Now() + 10.0;
                 !hud.RollButtonShown() && journal.Now() < end;) {
                h.Step(kFrame);
            }
            C().RollPlayer();
            for (double end = journal.Now() + 10.0;
                 !yahtzeeTable.Active[0] && journal.Now() < end;) {
                h.Step(kFrame);
            }
            ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
        }
        h.PressKey(Engine::KeyCode::T);
        h.Advance(0.5f, kFrame);
        ASSERT_TRUE(Shown(Panel()));
    }

    RecordingAnalytics analytics;
    LiveStore store;
    std::unique_ptr<Configuration::Configs> Tables;
    Engine::Harness h{PhoneWith(4096)};
    TestContext ctx{h.GetWorld(), &store.Store()};
    MatchSettings settings;
    Forward forward;
};

TEST_F(EndPanelFlow, PlayAgainTakesTheStakeEveryMatchSoNoMatchIsPlayedForNothing) {
    Player().Gold = InfNumber(20000);
    // The play set-up's stake, then a tie: the bet comes back.
    ASSERT_TRUE(TakeStake(Game(), Player(), &Tables->Rooms(), &ctx.Bus));
    OpenMatch();
    Settle(false);
    EXPECT_EQ(GoldText(), "20K");
    EXPECT_EQ(h.TextOf(Panel("Panel/GoldBox/Value")), " \u00b10");

    // Play again takes the bet once, however quickly it is tapped again, and the new match
    // counts as started as one from the menu does.
    const int64_t started = store.Store().StatsData().MultiplayerGameStats.GamesPlayed;
    EXPECT_TRUE(h.Press(Panel("Panel/NewGameButton")));
    forward.Panel->NewGame();
    EXPECT_EQ(GoldText(), "19K");
    EXPECT_EQ(ctx.Router().Target(), SceneId::Game);
    h.Step(kFrame);
    EXPECT_EQ(Scene(), "0_SplashScreen");
    EXPECT_EQ(std::ranges::count(analytics.Lines,
                                 "custom game_start play_mode=Multi "
                                 "game_mode=Yahtzee room_id=1 bet_amount=1K"),
              2)
        << ::testing::PrintToString(analytics.Lines);

    // The new match is won: twice the bet on the 19K left, one stake up on the start.
    OpenMatch();
    EXPECT_EQ(store.Store().StatsData().MultiplayerGameStats.GamesPlayed, started + 1);
    Settle(true);
    EXPECT_EQ(GoldText(), "21K");
    EXPECT_EQ(h.TextOf(Panel("Panel/GoldBox/Value")), " +1K");
    EXPECT_EQ(h.TextOf(Panel("Panel/GoldBox/Detail")), "Won 2K \u00b7 bet 1K");
}

TEST_F(EndPanelFlow, PlayAgainShortOfGoldStartsNothingAndOffersTheMenu) {
    Game().PlayModeType = PlayMode::Solo;
    Game().Score = 200;
    Game().Reward = 1.5f;
    Player().Gold = InfNumber(1500);
    ASSERT_TRUE(TakeStake(Game(), Player(), &Tables->Rooms(), &ctx.Bus));
    OpenMatch();
    Settle(false);
    ASSERT_TRUE(Shown(Panel("Panel/LoseText")));
    EXPECT_EQ(h.TextOf(Panel("Panel/GoldBox/Value")), " \u22121K");
    analytics.Lines.clear();
    EXPECT_TRUE(h.Press(Panel("Panel/NewGameButton")));
    h.Advance(0.5f, kFrame);
    EXPECT_EQ(GoldText(), "500");
    EXPECT_EQ(Scene(), "2_Game");
    EXPECT_EQ(analytics.Lines,
              (std::vector<std::string>{"custom new_game_clicked", "design NewGame_Clicked -1"}));
    const std::string question = Panel("NoGoldPopup");
    ASSERT_TRUE(Shown(question));
    EXPECT_EQ(h.TextOf(question + "/Panel/Title"), "Out of Gold");
    EXPECT_NE(h.TextOf(question + "/Panel/Explanation").find("1K"), std::string::npos);

    // Back closes the question and leaves the panel; its menu button leads to the menu.
    h.PressKey(Engine::KeyCode::Escape);
    h.Advance(0.5f, kFrame);
    EXPECT_FALSE(Shown(question));
    EXPECT_TRUE(Shown(Panel()));
    EXPECT_TRUE(h.Press(Panel("Panel/NewGameButton")));
    h.Advance(0.5f, kFrame);
    EXPECT_TRUE(h.Press(question + "/Panel/PositiveButton"));
    EXPECT_EQ(ctx.Router().Target(), SceneId::Menu);
    EXPECT_EQ(GoldText(), "500");
}

TEST_F(EndPanelFlow, TheSheetButtonSlidesTheCardAsideUntilATapOrTheBackKey) {
    OpenMatch();
    Settle(false);
    const std::string card = Panel("Panel");
    const std::string view = Panel("SheetView");
    const Engine::Transform& t = h.Find(card)->GetTransform();
    EXPECT_FALSE(Shown(view));
    EXPECT_TRUE(Shown(Panel("Shade")));
    for (const bool byBack : {false, true}) {
        EXPECT_TRUE(h.Tap(card + "/SheetButton"));
        h.Advance(WinLosePanel::kSlideTime + 0.1f, kFrame);
        EXPECT_TRUE(Shown(view));
        EXPECT_FALSE(Shown(Panel("Shade")));
        EXPECT_GT(t.LocalPosition.x, 1080.0f) << "the card is off the screen";
        EXPECT_EQ(h.TextOf(view + "/Hint"), "Tap anywhere for the results");
        if (byBack) {
            h.PressKey(Engine::KeyCode::Escape);
        } else {
            h.TapAt({540.0f, 900.0f});
        }
        h.Advance(WinLosePanel::kSlideTime + 0.1f, kFrame);
        EXPECT_FALSE(Shown(view));
        EXPECT_TRUE(Shown(Panel("Shade")));
        EXPECT_NEAR(t.LocalPosition.x, 0.0f, 0.01f);
    }
    // With the card back, the back key has nothing more to close: the panel stays.
    h.PressKey(Engine::KeyCode::Escape);
    h.Advance(0.5f, kFrame);
    EXPECT_TRUE(Shown(card));
    EXPECT_EQ(Scene(), "2_Game");
}

TEST_F(EndPanelFlow, ALevelReachedIsAnnouncedWithWhatItOpens) {
    const std::string banner = Panel("Panel/LevelUp");
    const struct {
        const char* what;
        int32_t level;
        bool crosses;  // the tie's 10 experience reach the next level
        const char* title;
        const char* unlocks;
    } cases[] = {
        {"a room and a skin", 2, true, "Level 3!",
         "New room: Corner Caf\u00e9\nNew dice: Mint Candy"},
        {"two skins", 7, true, "Level 8!", "New dice: Oak Barrel, Lucky Clover"},
        {"nothing new", 6, true, "Level 7!", ""},
        {"no level", 2, false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Player().Level = c.level;
        Player().MaxExperience = Save::PlayerData::MaxExperienceFor(c.level);
        Player().Experience = c.crosses ? Player().MaxExperience - 5 : 0;
        OpenMatch();
        Settle(false);
        h.Advance(WinLosePanel::kLevelUpDelay + 0.5f, kFrame);
        EXPECT_EQ(Player().Level, c.crosses ? c.level + 1 : c.level) << c.what;
        if (!c.crosses) {
            EXPECT_FALSE(Shown(banner)) << c.what;
            continue;
        }
        ASSERT_TRUE(Shown(banner)) << c.what;
        EXPECT_EQ(h.TextOf(banner + "/Title"), c.title) << c.what;
        EXPECT_EQ(Shown(banner + "/Unlocks"), *c.unlocks != '\0') << c.what;
        if (*c.unlocks != '\0') {
            EXPECT_EQ(h.TextOf(banner + "/Unlocks"), c.unlocks) << c.what;
        }
        EXPECT_NEAR(h.Find(banner)->GetTransform().LocalScale.x, 1.0f, 0.01f) << c.what;
    }
}

}  // namespace
}  // namespace Tesk::App
