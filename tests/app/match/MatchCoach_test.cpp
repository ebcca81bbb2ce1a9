// The coach only listens: a match with it on plays exactly as with it off, and it judges every
// choice of the player's, those made before its table arrived included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/match/CoachTables.h"
#include "app/match/GameController.h"
#include "app/match/MatchCoach.h"
#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/support/AppTesting.h"
#include "core/bot/YatzyBot.h"
#include "core/optimal/OptimalPlay.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

using namespace Testing;

constexpr float kFrame = 1.0f / 64.0f;

std::shared_ptr<const OptimalTable> YahtzeeTable() {
    static const auto table = std::make_shared<const OptimalTable>(
        OptimalTable::Solve(YatzyType::Yahtzee, OptimalRules::Game, 2));
    return table;
}

struct Played {
    std::vector<MatchJournal::Entry> Journal;
    std::vector<std::string> Sheets;
    std::string Result;
    int32_t Gold = 0;
    size_t Choices = 0;
    bool AllJudged = false;
    double GivenAway = 0.0;
    std::string Summary;
};

/// A versus match to its end panel, the player played by the computer's rules (whose holds
/// are not always the best).
Played PlayMatch(bool coachOn) {
    Engine::Harness h;
    LiveStore live;
    Save::GameData& game = live.Store().GameData();
    game.PlayModeType = Save::PlayMode::Multi;
    game.GameYatzyType = YatzyType::Yahtzee;
    game.Bet = InfNumber(100);
    game.SetOpponent("Ada", 3, false);
    live.Store().Preferences().SetInt(CoachTables::kPreference, coachOn ? 1 : 0);
    StubMatchViews<> v;
    v.journal.Clock = &h.GetEngine().GetTime();
    auto& tables =
        h.GetWorld().CreateObject("CoachTables").AddComponent<CoachTables>(std::filesystem::path());
    MatchCoach* coach = nullptr;
    h.GetWorld().RegisterScene("2_Game", [&](Engine::World& world) {
        MatchSettings settings;
        settings.Delays = &v.delays;
        auto& controller = world.CreateObject("GameController")
                               .AddComponent<GameController>(v.Views(), settings, &live.Store());
        coach = &world.CreateObject("Coach").AddComponent<MatchCoach>(
            controller, &tables, &live.Store(), v.tutorial, MatchCoach::Parts{});
    });
    h.GetWorld().LoadScene("2_Game");
    h.Step(kFrame);
    YatzyBot brain(YatzyType::Yahtzee);
    auto& c = *h.GetWorld().FindObjectOfType<GameController>();
    // One action a frame at most, as a finger would.
    for (int frame = 0; frame < 200000 && !v.panel.Result; ++frame) {
        // The table arrives a few turns in, as a first solve's would.
        if (frame == 2000) {
            EXPECT_FALSE(coach->Ready());
            EXPECT_EQ(coach->Ledger().Count() > 0, coachOn);
            tables.Provide(YatzyType::Yahtzee, YahtzeeTable());
        }
        h.Step(kFrame);
        if (c.State() != MatchState::PlayerTurn || c.PlayerCup.IsRolling()) {
            continue;
        }
        const bool shown = v.hud.RollButtonShown();
        if (!v.yahtzeeTable.Active[0]) {
            if (shown && c.PlayerCup.RollCount == 3) {
                c.RollPlayer();
            }
            continue;
        }
        const Result& r = brain.Decide(*c.PlayerSheet, c.PlayerCup);
        if (r.Type == ResultType::Reroll && c.PlayerCup.RollCount > 0) {
            const std::vector<int32_t> hold = r.KeepInfo->Indexes;
            bool changed = false;
            for (DiceUI& die : c.PlayerCup.Die) {
                const bool want = std::ranges::find(hold, die.Index) != hold.end();
                if (want != die.IsLocked() &&
                    v.playerDice.Pressable[static_cast<size_t>(die.Index)]) {
                    die.OnDiceButton();
                    changed = true;
                }
            }
            if (!changed && shown) {
                c.RollPlayer();
            }
            continue;
        }
        ScoreCard::OnScoreChosen().Emit(r.Category);
    }
    h.Step(kFrame);
    Played p;
    EXPECT_TRUE(v.panel.Result.has_value());
    p.Journal = v.journal.Entries;
    for (const ScoreSheet* sheet : {c.PlayerSheet.get(), c.OpponentSheet.get()}) {
        std::string line = std::to_string(sheet->Bonus);
        for (ScoreCategory category : CategoriesOf(YatzyType::Yahtzee)) {
            line += " " + std::to_string(sheet->GetRecordedScore(category));
        }
        p.Sheets.push_back(line);
    }
    if (v.panel.Result) {
        p.Result = std::to_string(v.panel.Result->Scores[0]) + ":" +
                   std::to_string(v.panel.Result->Scores[1]) + " gold " +
                   std::to_string(v.panel.Result->Gold);
    }
    p.Gold = InfNumber::ToInt(live.Store().PlayerData().Gold);
    p.Choices = coach->Ledger().Count();
    p.AllJudged = coach->Ledger().AllJudged();
    p.GivenAway = coach->Ledger().GivenAway();
    p.Summary = coach->Summary();
    return p;
}

TEST(MatchCoach, SameSeedSameMatchWithTheCoachOnAndOff) {
    const Played off = PlayMatch(false);
    const Played on = PlayMatch(true);
    ASSERT_EQ(on.Journal.size(), off.Journal.size());
    for (size_t i = 0; i < on.Journal.size(); ++i) {
        EXPECT_EQ(on.Journal[i].What, off.Journal[i].What) << i;
        EXPECT_EQ(on.Journal[i].Time, off.Journal[i].Time) << i;
    }
    EXPECT_EQ(on.Sheets, off.Sheets);
    EXPECT_EQ(on.Result, off.Result);
    EXPECT_EQ(on.Gold, off.Gold);

    EXPECT_EQ(off.Choices, 0u) << "switched off, the coach keeps nothing";
    // At least the thirteen categories, and holds besides.
    EXPECT_GT(on.Choices, 13u);
    EXPECT_TRUE(on.AllJudged);
    // The computer's one-roll look-ahead gives some points away, never a whole game's worth.
    EXPECT_GT(on.GivenAway, 0.0);
    EXPECT_LT(on.GivenAway, 100.0);
    EXPECT_FALSE(on.Summary.empty());
}

}  // namespace
}  // namespace Tesk::App
