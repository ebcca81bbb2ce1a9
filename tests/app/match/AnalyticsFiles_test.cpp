#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/match/GameController.h"
#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/bot/YatzyBot.h"
#include "core/config/DiceConfig.h"
#include "core/match/Stake.h"
#include "core/store/DiceStoreRules.h"
#include "engine/harness/Harness.h"
#include "services/analytics/DesktopAnalytics.h"
#include "support/TempDir.h"

// The game's events as the two services' files hold them: whole matches and the menu's
// payments played through the senders, read back from the JSON lines in the order they were
// sent (the id's sequence runs across both files).
namespace Tesk::App {
namespace {

using Lines = std::vector<std::string>;
using Save::PlayMode;
using namespace Testing;

constexpr float kFrame = 1.0f / 64.0f;

std::string Value(const nlohmann::ordered_json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

/// Both files, merged by sequence, one readable line per event: "P <name> k=v" for the primary
/// service, "S <kind> <name> k=v" for the secondary. The device facts are left out.
Lines SentLines(const std::filesystem::path& folder) {
    std::map<uint64_t, std::string> bySequence;
    for (const char* file : {"primary.jsonl", "secondary.jsonl"}) {
        std::ifstream in(folder / file);
        for (std::string text; std::getline(in, text);) {
            const nlohmann::ordered_json e = nlohmann::ordered_json::parse(text);
            if (e["name"] == "user_metadata") {
                continue;
            }
            const std::string id = e["id"];
            std::string line = e["service"] == "primary"
                                   ? "P " + Value(e["name"])
                                   : "S " + Value(e["kind"]) + " " + Value(e["name"]);
            for (const auto& [k, v] : e["params"].items()) {
                line += " " + k + "=" + Value(v);
            }
            bySequence[std::stoull(id.substr(id.rfind('-') + 1))] = line;
        }
    }
    Lines lines;
    for (auto& [n, line] : bySequence) {
        lines.push_back(std::move(line));
    }
    return lines;
}

class AnalyticsFilesTest : public ::testing::Test, protected StubMatchViews<> {
protected:
    TempDir dir;
    LiveStore store;
    Engine::Harness h;
    MatchSettings settings;
    TestContext ctx{h.GetWorld()};
    std::optional<Analytics::DesktopAnalytics> analytics;

    AnalyticsFilesTest() {
        Store().PlayerData().PreferredCountry = true;
        settings.Events = &ctx.Bus;
    }

    /// The senders over the test's folder, their service started (and found ready) unless
    /// asked not to.
    void StartAnalytics(bool start = true) {
        Analytics::DesktopAnalytics::Options options;
        options.Folder = dir.Path;
        options.Reporting = [this] { return Store().PlayerData().PreferredCountry; };
        options.MainThread = ctx.Context.MainThread;
        options.CrashHandler = false;
        analytics.emplace(std::move(options));
        ctx.ReportTo(*analytics, &Store());
        if (start) {
            analytics->Start();
            while (!analytics->Telemetry().Ready()) {
                std::this_thread::yield();
            }
        }
    }
    /// What the files hold once every send so far is written (the start's worker done first).
    Lines Sent() {
        ctx.Context.Analytics = nullptr;
        analytics.reset();
        return SentLines(dir.Path);
    }

    Save::SaveGame& Store() { return store.Store(); }
    GameController& C() { return *h.GetWorld().FindObjectOfType<GameController>(); }
    StubTable& Table() { return C().Variant() == YatzyType::Yatzy ? yatzyTable : yahtzeeTable; }

    /// Pays the stake as the play set-up does and opens the match.
    void Enter(PlayMode mode, YatzyType type) {
        Save::GameData& game = Store().GameData();
        game.PlayModeType = mode;
        game.GameYatzyType = type;
        game.Bet = InfNumber(100);
        ASSERT_TRUE(TakeStake(game, Store().PlayerData(), nullptr, &ctx.Bus));
        journal.Clock = &h.GetEngine().GetTime();
        settings.Delays = &delays;
        if (SoundManager::Instance() == nullptr) {
            h.GetWorld()
                .CreateObject("SoundManager")
                .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &Store());
        }
        h.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            world.CreateObject("GameController")
                .AddComponent<GameController>(Views(), settings, &Store());
        });
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
    }
    template <typename Pred>
    bool StepUntil(Pred done, double limit = 60.0) {
        const double end = journal.Now() + limit;
        while (!done()) {
            if (journal.Now() > end) {
                return false;
            }
            h.Step(kFrame);
        }
        return true;
    }
    /// Plays every turn of the player as the computer would, to the end panel.
    void PlayToTheEnd(YatzyType type) {
        YatzyBot brain(type);
        while (true) {
            ASSERT_TRUE(StepUntil([&] {
                return panel.Result.has_value() ||
                       (C().State() == MatchState::PlayerTurn && hud.RollButtonShown() &&
                        C().PlayerCup.RollCount == 3);
            }));
            if (panel.Result) {
                return;
            }
            while (true) {
                ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
                C().RollPlayer();
                ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));
                const Result& r = brain.Decide(*C().PlayerSheet, C().PlayerCup);
                if (r.Type == ResultType::Reroll && C().PlayerCup.RollCount > 0) {
                    for (DiceUI& die : C().PlayerCup.Die) {
                        const bool want = std::ranges::find(r.KeepInfo->Indexes, die.Index) !=
                                          r.KeepInfo->Indexes.end();
                        if (want != die.IsLocked() &&
                            playerDice.Pressable[static_cast<size_t>(die.Index)]) {
                            die.OnDiceButton();
                        }
                    }
                    continue;
                }
                ScoreCard::OnScoreChosen().Emit(r.Category);
                break;
            }
        }
    }
};

TEST_F(AnalyticsFilesTest, AWholeSoloMatchFromItsStakeToItsPayout) {
    StartAnalytics();
    Store().GameData().Score = 100;
    Store().GameData().Reward = 2.0f;
    Enter(PlayMode::Solo, YatzyType::Yahtzee);
    PlayToTheEnd(YatzyType::Yahtzee);
    ASSERT_EQ(panel.Result->Winner, 0) << "the seed was chosen for a win";
    EXPECT_EQ(Sent(),
              (Lines{
                  "P spend_virtual_currency item_name=EnterMatch virtual_currency_name=Gold "
                  "value=100",
                  "S resource Gold flow=sink amount=100 item_type=General item_id=Gold",
                  "P game_start play_mode=Solo game_mode=Yahtzee room_id=0 bet_amount=100",
                  "S design GameStart play_mode=Solo game_mode=Yahtzee room_id=0 bet_amount=100",
                  "P complete_solo_win",
                  "S progression Complete level1=Game level2=Solo level3=Win",
                  "P earn_virtual_currency item_name=endGame virtual_currency_name=gold "
                  "value=200",
                  "S resource Gold flow=source amount=200 item_type=General item_id=Gold",
              }));
}

TEST_F(AnalyticsFilesTest, AWholeMatchAgainstTheComputerWithAnExtraRollAndALevelUp) {
    StartAnalytics();
    // One match's experience (10 at least) takes the player to level 2.
    Store().PlayerData().Experience = Store().PlayerData().MaxExperience - 1;
    ads.Loaded = true;
    Enter(PlayMode::Multi, YatzyType::Yatzy);
    // Three rolls, then one more paid by an advertisement.
    for (int roll = 0; roll < 3; ++roll) {
        ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
        C().RollPlayer();
        ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));
    }
    ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
    C().RollPlayer();
    ads.Reward();
    ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));
    ads.Loaded = false;
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    PlayToTheEnd(YatzyType::Yatzy);
    const int32_t winner = panel.Result->Winner;
    const std::string outcome = winner == 0 ? "win" : winner == 1 ? "lose" : "tie";
    const std::string Outcome = winner == 0 ? "Win" : winner == 1 ? "Lose" : "Tie";
    Lines expected{
        "P spend_virtual_currency item_name=EnterMatch virtual_currency_name=Gold value=100",
        "S resource Gold flow=sink amount=100 item_type=General item_id=Gold",
        "P game_start play_mode=Multi game_mode=Yatzy room_id=0 bet_amount=100",
        "S design GameStart play_mode=Multi game_mode=Yatzy room_id=0 bet_amount=100",
        "P rewarded_roll_watched",
        "S design Rewarded_Roll_Watched",
        "P complete_multi_" + outcome,
        "S progression Complete level1=Game level2=Multi level3=" + Outcome,
    };
    const int64_t paid = panel.Result->Gold;
    if (winner != 1) {
        const std::string gold = std::to_string(paid);
        expected.push_back(
            "P earn_virtual_currency item_name=endGame virtual_currency_name=gold "
            "value=" +
            gold);
        expected.push_back("S resource Gold flow=source amount=" + gold +
                           " item_type=General item_id=Gold");
    }
    expected.push_back("P level_up current_level=2");
    expected.push_back("S design LevelUp:Level_2");
    EXPECT_EQ(Sent(), expected);
}

TEST_F(AnalyticsFilesTest, TheMenusPaymentsAndGifts) {
    StartAnalytics();
    Save::PlayerData& player = Store().PlayerData();
    // The hourly gift, a gift of the no-gold popup, a purchase, an ad's gold.
    ctx.Bus.Raise(Events::ButtonPressed{Events::Button::HourlyGift});
    player.ChangeGold(InfNumber(500), Analytics::ItemTypes::HourlyGift);
    player.ChangeGold(InfNumber(0), Analytics::ItemTypes::NoGoldReward);
    Configuration::MarketDice skin;
    skin.DiceId = 3;
    skin.UnlockPrice = InfNumber(1500);
    BuySkin(skin, Store().DiceData(), player);
    ctx.Bus.Raise(Events::AdWatched{Events::AdPlacement::DiceSkin});
    ctx.Bus.Raise(Events::AdImpression{"House", "USD", 1234567});
    player.ChangeGold(InfNumber(250), Analytics::ItemTypes::RewardedAd);
    EXPECT_EQ(Sent(),
              (Lines{
                  "P hourly_gift_claimed",
                  "S design Hourly_Gift_Claimed",
                  "P earn_virtual_currency item_name=hourlyGift virtual_currency_name=gold "
                  "value=500",
                  "S resource Gold flow=source amount=500 item_type=General item_id=Gold",
                  "P earn_virtual_currency item_name=noGoldReward virtual_currency_name=gold "
                  "value=0",
                  "S resource Gold flow=source amount=0 item_type=General item_id=Gold",
                  "P dice_buy dice_id=3",
                  "S design DiceBuy:Dice_3",
                  "P spend_virtual_currency item_name=Dice virtual_currency_name=Gold "
                  "value=1500",
                  "S resource Gold flow=sink amount=1500 item_type=General item_id=Gold",
                  "P dice_ad_watched",
                  "S design Dice_Ad_Watched",
                  "P ad_impression ad_platform=House ad_format=Rewarded currency=USD "
                  "value=1.234567",
                  "P earn_virtual_currency item_name=rewardedAd virtual_currency_name=gold "
                  "value=250",
                  "S resource Gold flow=source amount=250 item_type=General item_id=Gold",
              }));
}

TEST_F(AnalyticsFilesTest, TheTutorialsEnds) {
    StartAnalytics();
    ctx.Bus.Raise(Events::TutorialBegun{});
    ctx.Bus.Raise(Events::TutorialEnded{true});
    ctx.Bus.Raise(Events::TutorialEnded{false});
    EXPECT_EQ(Sent(), (Lines{"P complete_tutorial", "S design Complete_Tutorial", "P exit_tutorial",
                             "S design exit_Tutorial"}));
}

TEST_F(AnalyticsFilesTest, APlayerWhoDoesNotReportSendsNothingAtAll) {
    Store().PlayerData().PreferredCountry = false;
    StartAnalytics();
    Enter(PlayMode::Solo, YatzyType::Yatzy);
    PlayToTheEnd(YatzyType::Yatzy);
    Store().PlayerData().ChangeGold(InfNumber(500), Analytics::ItemTypes::HourlyGift);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "primary.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "secondary.jsonl"));
}

TEST_F(AnalyticsFilesTest, EventsBeforeTheServiceIsReadyFollowItKindByKind) {
    StartAnalytics(false);
    Save::PlayerData& player = Store().PlayerData();
    player.ChangeGold(InfNumber(-100), Analytics::ItemTypes::EnterMatch);
    ctx.Bus.Raise(Events::ButtonPressed{Events::Button::PlayNow});
    player.ChangeGold(InfNumber(500), Analytics::ItemTypes::HourlyGift);
    ctx.Bus.Raise(Events::MatchStarted{PlayMode::Multi, YatzyType::Yatzy, 1, InfNumber(100)});
    ctx.Bus.Raise(Events::LevelUp{3});
    analytics->Start();
    // The secondary service takes its events at once; the primary's waited, each kind in its
    // queue: named events, with parameters, earned, spent.
    EXPECT_EQ(Sent(),
              (Lines{
                  "S resource Gold flow=sink amount=100 item_type=General item_id=Gold",
                  "S design Play_Pressed:Play_Now",
                  "S resource Gold flow=source amount=500 item_type=General item_id=Gold",
                  "S design GameStart play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=100",
                  "S design LevelUp:Level_3",
                  "P play_now_pressed",
                  "P level_up current_level=3",
                  "P game_start play_mode=Multi game_mode=Yatzy room_id=1 bet_amount=100",
                  "P earn_virtual_currency item_name=hourlyGift virtual_currency_name=gold "
                  "value=500",
                  "P spend_virtual_currency item_name=EnterMatch virtual_currency_name=Gold "
                  "value=100",
              }));
}

}  // namespace
}  // namespace Tesk::App
