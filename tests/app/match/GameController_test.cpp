#include "app/match/GameController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "support/RecordingAnalytics.h"

namespace Tesk::App {
namespace {

using Save::PlayMode;
using namespace Testing;

// Frames of an exact binary fraction, so every time below compares exactly.
constexpr float kFrame = 1.0f / 64.0f;

/// The frame-rounded length of a wait: it ends in the first frame at or past its deadline.
double Frames(float seconds) {
    return std::ceil(static_cast<double>(seconds) * 64.0) / 64.0;
}

class MatchTest : public ::testing::Test, protected StubMatchViews<> {
protected:
    RecordingAnalytics analytics;
    LiveStore store;
    Engine::Harness h;
    MatchSettings settings;
    TestContext ctx{h.GetWorld()};

    MatchTest() {
        ctx.ReportTo(analytics, &store.Store());
        settings.Events = &ctx.Bus;
    }

    Save::SaveGame& Store() { return *&store.Store(); }
    GameController& C() { return *h.GetWorld().FindObjectOfType<GameController>(); }
    double Now() const { return journal.Now(); }
    StubTable& Table() { return C().Variant() == YatzyType::Yatzy ? yatzyTable : yahtzeeTable; }

    /// Opens the game scene on the record as it stands after the play set-up.
    GameController& Open(PlayMode mode, YatzyType type) {
        Save::GameData& game = Store().GameData();
        game.PlayModeType = mode;
        game.GameYatzyType = type;
        game.Bet = InfNumber(100);
        journal.Clock = &h.GetEngine().GetTime();
        settings.Delays = &delays;
        if (SoundManager::Instance() == nullptr) {
            h.GetWorld()
                .CreateObject("SoundManager")
                .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &store.Store());
        }
        h.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            world.CreateObject("GameController")
                .AddComponent<GameController>(Views(), settings, &store.Store());
        });
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
        return C();
    }

    /// Steps until `done` holds; false after `limit` seconds.
    template <typename Pred>
    bool StepUntil(Pred done, double limit = 30.0) {
        const double end = Now() + limit;
        while (!done()) {
            if (Now() > end) {
                return false;
            }
            h.Step(kFrame);
        }
        return true;
    }

    /// The roll button, pressed once it shows; then the roll's end.
    void RollAndWait() {
        ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
        C().RollPlayer();
        ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));
    }

    /// Locks exactly the dice at `hold` by tapping the dice whose lock differs.
    void Hold(const std::vector<int32_t>& hold) {
        for (DiceUI& die : C().PlayerCup.Die) {
            const bool want = std::ranges::find(hold, die.Index) != hold.end();
            if (want != die.IsLocked() && playerDice.Pressable[static_cast<size_t>(die.Index)]) {
                die.OnDiceButton();
            }
        }
    }

    /// One turn of the player, played as the computer would play it; returns the choice.
    ScoreCategory PlayTurn(YatzyBot& brain) {
        while (true) {
            RollAndWait();
            const Result& r = brain.Decide(*C().PlayerSheet, C().PlayerCup);
            if (r.Type == ResultType::Reroll && C().PlayerCup.RollCount > 0) {
                Hold(r.KeepInfo->Indexes);
                continue;
            }
            const ScoreCategory choice = r.Category;
            ScoreCard::OnScoreChosen().Emit(choice);
            return choice;
        }
    }

    /// Waits for the player's turn with fresh rolls, or the end panel.
    bool AwaitPlayersTurn() {
        return StepUntil([&] {
            return panel.Result.has_value() ||
                   (C().State() == MatchState::PlayerTurn && hud.RollButtonShown() &&
                    C().PlayerCup.RollCount == 3);
        });
    }

    int32_t Gold() { return InfNumber::ToInt(Store().PlayerData().Gold); }
    size_t Played(std::string_view clip) {
        return static_cast<size_t>(std::ranges::count(AudioOf(h).Effects, clip));
    }
};

TEST_F(MatchTest, SoloYahtzeeMatchPlaysToItsPayout) {
    Store().GameData().Score = 100;
    Store().GameData().Reward = 2.0f;
    GameController& c = Open(PlayMode::Solo, YatzyType::Yahtzee);
    EXPECT_TRUE(yahtzeeTable.Shown);
    EXPECT_FALSE(yatzyTable.Shown);
    EXPECT_EQ(journal.Count("yahtzee.disablebot"), 1u);
    EXPECT_EQ(Store().StatsData().SoloGameStats.GamesPlayed, 1);
    EXPECT_EQ(c.OpponentSheet, nullptr);

    YatzyBot brain(YatzyType::Yahtzee);
    std::vector<double> choices;
    bool lastWasYatzy = false;
    for (int turn = 0; turn < 13; ++turn) {
        ASSERT_TRUE(AwaitPlayersTurn()) << "turn " << turn;
        ASSERT_FALSE(panel.Result) << "settled after " << turn << " choices";
        const ScoreCategory choice = PlayTurn(brain);
        choices.push_back(Now());
        lastWasYatzy = choice == ScoreCategory::Yatzy && c.PlayerCup.IsAllSame();
        const double party = lastWasYatzy ? Frames(GameController::kYatzyCelebrationTime) : 0;
        if (turn < 12) {
            // The next turn's fresh rolls come 1 s after the choice (after the celebration).
            ASSERT_TRUE(StepUntil([&] { return c.PlayerCup.RollCount == 3; }));
            EXPECT_EQ(journal.FirstAfter("hud.roll 3 ", choices.back()),
                      choices.back() + party + 1.0)
                << "turn " << turn;
        }
    }
    EXPECT_EQ(Table().Records.size(), 13u);
    EXPECT_TRUE(c.PlayerSheet->IsCompleted());
    EXPECT_EQ(c.State(), MatchState::Ended);

    ASSERT_TRUE(StepUntil([&] { return panel.Result.has_value(); }));
    const double party = lastWasYatzy ? Frames(GameController::kYatzyCelebrationTime) : 0;
    EXPECT_EQ(journal.FirstAfter("panel", 0), choices.back() + party + 1.5);

    const int32_t total = c.PlayerSheet->GrandTotal();
    ASSERT_GE(total, 100) << "the seed was chosen for a win";
    const MatchResult& r = *panel.Result;
    EXPECT_EQ(r.Winner, 0);
    EXPECT_EQ(r.Scores[0], total);
    EXPECT_EQ(r.Scores[1], 0);
    EXPECT_EQ(r.Target, 100);
    EXPECT_EQ(r.Gold, 200);
    EXPECT_EQ(r.Xp, 10);
    EXPECT_EQ(r.Multiplier, 2.0f);
    EXPECT_EQ(Gold(), 5200);
    EXPECT_EQ(Store().PlayerData().Experience, 10);
    const auto& stats = Store().StatsData().SoloGameStats;
    EXPECT_EQ(stats.GameWin, 1);
    EXPECT_EQ(stats.MaxScore, total);
    EXPECT_EQ(InfNumber::ToInt(stats.GoldEarned), 200);
    EXPECT_EQ(analytics.Lines, (std::vector<std::string>{
                                   "custom complete_solo_win", "progression Complete Game Solo Win",
                                   "earn EndGame Gold 200", "source Gold 200 General Gold"}));

    // Settled once: nothing more happens however long the panel stays.
    h.Advance(10.0f, kFrame);
    EXPECT_EQ(journal.Count("panel"), 1u);
}

TEST_F(MatchTest, MultiYatzyMatchAgainstTheBotPlaysToItsPayout) {
    GameController& c = Open(PlayMode::Multi, YatzyType::Yatzy);
    EXPECT_TRUE(yatzyTable.Shown);
    EXPECT_EQ(Store().StatsData().MultiplayerGameStats.GamesPlayed, 1);
    EXPECT_EQ(hud.Turn, 0);

    YatzyBot brain(YatzyType::Yatzy);
    int playerChoices = 0;
    while (true) {
        ASSERT_TRUE(AwaitPlayersTurn());
        if (panel.Result) {
            break;
        }
        // The player always moves first; the opponent answers every choice.
        EXPECT_EQ(c.OpponentSheet->FilledCategoryCount(), playerChoices);
        PlayTurn(brain);
        ++playerChoices;
        EXPECT_TRUE(c.State() == MatchState::OpponentTurn || c.State() == MatchState::ScoredYatzy);
    }
    EXPECT_EQ(playerChoices, 15);
    EXPECT_TRUE(c.OpponentSheet->IsCompleted());

    // Every opponent turn: its first roll 0.8-1.2 s after it began; within a locking sequence
    // one wait of 0.2-0.6 s per die whose lock changes, then 1 s before the next roll.
    const std::vector<double> turns = journal.TimesOf("hud.turn 1");
    ASSERT_EQ(turns.size(), 15u);
    for (double start : turns) {
        const double firstRoll = journal.FirstAfter("cup1.body", start);
        EXPECT_GE(firstRoll, start + 0.8);
        EXPECT_LE(firstRoll, start + Frames(1.2f));
    }
    const std::vector<double> rollEnds = journal.TimesOf("yatzy.fill 1");
    size_t rerolls = 0;
    for (double end : rollEnds) {
        const double nextRoll = journal.FirstAfter("cup1.body", end);
        const double scored = journal.FirstAfter("yatzy.record 1", end);
        if (!(nextRoll < scored)) {
            continue;  // this roll was scored
        }
        ++rerolls;
        std::vector<double> steps;
        for (double t : journal.TimesOf("cup1.light")) {
            if (t >= end && t < nextRoll) {
                steps.push_back(t);
            }
        }
        if (steps.empty()) {
            EXPECT_EQ(nextRoll, end + 1.0);
            continue;
        }
        EXPECT_EQ(steps.front(), end);
        const double w = steps.size() > 1 ? steps[1] - steps[0] : nextRoll - 1.0 - steps[0];
        EXPECT_GE(w, 0.2);
        EXPECT_LE(w, Frames(0.6f));
        for (size_t i = 1; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i] - steps[i - 1], w);
        }
        EXPECT_EQ(nextRoll, steps.back() + w + 1.0);
    }
    EXPECT_GT(rerolls, 0u);

    // The match ends when the turn comes back after the opponent's last category.
    const double lastRecord = journal.TimesOf("yatzy.record 1").back();
    const StubTable::Record& last = Table().Records.back();
    const bool yatzy = last.Category == ScoreCategory::Yatzy && last.Score == 50;
    const double wait = (yatzy ? Frames(GameController::kYatzyCelebrationTime) : 0.0) + 1.5;
    EXPECT_EQ(journal.FirstAfter("panel", 0), lastRecord + wait);

    const int32_t mine = c.PlayerSheet->GrandTotal();
    const int32_t theirs = c.OpponentSheet->GrandTotal();
    const MatchResult& r = *panel.Result;
    EXPECT_EQ(r.Scores[0], mine);
    EXPECT_EQ(r.Scores[1], theirs);
    EXPECT_EQ(hud.Score[0], mine);
    EXPECT_EQ(hud.Score[1], theirs);
    const int winner = mine > theirs ? 0 : mine < theirs ? 1 : -1;
    const int64_t gold = winner == 0 ? 200 : winner == -1 ? 100 : 0;
    const int32_t xp = winner == 0 ? 20 : winner == -1 ? 10 : 5;
    EXPECT_EQ(r.Winner, winner);
    EXPECT_EQ(r.Gold, gold);
    EXPECT_EQ(r.Xp, xp);
    EXPECT_EQ(r.Target, 0);
    EXPECT_EQ(r.Multiplier, 0.0f);
    EXPECT_EQ(Gold(), 5000 + gold);
    const auto& stats = Store().StatsData().MultiplayerGameStats;
    EXPECT_EQ(stats.GameWin, winner == 0 ? 1 : 0);
    EXPECT_EQ(stats.MaxScore, mine);
    const std::string outcome = winner == 0 ? "Win" : winner == 1 ? "Lose" : "Tie";
    EXPECT_EQ(analytics.Lines.at(1), "progression Complete Game Multi " + outcome);
}

// One opponent turn on scripted dice: 6-6-6-2-1, then 6-6-6-3-4 (the same holds), then a Yatzy.
TEST_F(MatchTest, TheOpponentsTurnKeepsItsTimes) {
    rolls.Bot = {{6, 6, 6, 2, 1}, {6, 6, 6, 3, 4}, {6, 6, 6, 6, 6}};
    GameController& c = Open(PlayMode::Multi, YatzyType::Yatzy);
    Random twin(42);  // draws what the controller's delays draw, in the same order
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    const double start = Now();
    EXPECT_EQ(c.State(), MatchState::OpponentTurn);
    EXPECT_EQ(hud.Turn, 1);
    EXPECT_FALSE(hud.RollButtonShown());

    ASSERT_TRUE(StepUntil([&] { return journal.Count("yatzy.record 1") == 1; }));
    const std::vector<double> rollsAt = [&] {
        std::vector<double> firsts;
        for (const auto& e : journal.Entries) {
            if (e.What == "cup1.body 0 6" || e.What.starts_with("cup1.body 3")) {
                if (firsts.empty() || e.Time != firsts.back()) {
                    firsts.push_back(e.Time);
                }
            }
        }
        return firsts;
    }();
    ASSERT_EQ(rollsAt.size(), 3u);
    const double rollTime = Frames(c.OpponentCup.RollAnimationTime());
    EXPECT_EQ(rollsAt[0], start + Frames(twin.Range(0.8f, 1.2f)));

    // First decision: hold the three sixes, one wait per newly locked die.
    const double w = Frames(twin.Range(0.2f, 0.6f));
    const double end1 = rollsAt[0] + rollTime;
    EXPECT_EQ(journal.TimesOf("cup1.light 0 on"), (std::vector<double>{end1}));
    EXPECT_EQ(journal.TimesOf("cup1.light 1 on"), (std::vector<double>{end1 + w}));
    EXPECT_EQ(journal.TimesOf("cup1.light 2 on"), (std::vector<double>{end1 + 2 * w}));
    EXPECT_EQ(rollsAt[1], end1 + 3 * w + 1.0);
    EXPECT_EQ(Played("_diceLockOpponent"), 3u);

    // Second decision keeps the same locks: straight to the pause between rolls.
    twin.Range(0.2f, 0.6f);
    const double end2 = rollsAt[1] + rollTime;
    EXPECT_EQ(rollsAt[2], end2 + 1.0);
    EXPECT_EQ(c.OpponentCup.RollCount, 0);

    // The Yatzy is scored after the pause, then the celebration holds the turn.
    const double scored = rollsAt[2] + rollTime + 1.0;
    EXPECT_EQ(journal.TimesOf("yatzy.record 1 Yatzy 50"), (std::vector<double>{scored}));
    EXPECT_EQ(journal.TimesOf("yatzy.anim"), (std::vector<double>{scored}));
    EXPECT_EQ(journal.FirstAfter("yatzy.last Yatzy", 0), scored);
    EXPECT_EQ(c.State(), MatchState::ScoredYatzy);
    ASSERT_TRUE(StepUntil([&] { return c.State() == MatchState::PlayerTurn; }));
    EXPECT_EQ(Now(), scored + Frames(GameController::kYatzyCelebrationTime));
    EXPECT_EQ(hud.Turn, 0);
    EXPECT_TRUE(hud.RollButtonShown());
    EXPECT_EQ(hud.Score[1], 50);
    EXPECT_EQ(std::ranges::count(opponentDice.Light, true), 0);
}

TEST_F(MatchTest, TheExtraYatzyBonusAndAScratchedYatzy) {
    rolls.Player = {{1, 2, 3, 4, 5}, {4, 4, 4, 4, 4}, {2, 2, 2, 2, 2}};
    GameController& c = Open(PlayMode::Solo, YatzyType::Yatzy);
    // A Yatzy scratched with 0 points passes the turn at once, without a celebration.
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Yatzy);
    const double scratched = Now();
    EXPECT_EQ(c.State(), MatchState::PlayerTurn);
    ASSERT_TRUE(StepUntil([&] { return c.PlayerCup.RollCount == 3; }));
    EXPECT_EQ(Now(), scratched + 1.0);
    EXPECT_EQ(journal.Count("yatzy.anim"), 0u);

    // Every later five of a kind earns 25, whatever category it is scored in.
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Fours);
    EXPECT_EQ(c.PlayerSheet->Bonus, 25);
    EXPECT_EQ(hud.Bonus[0], 25);
    EXPECT_EQ(c.PlayerSheet->GetRecordedScore(ScoreCategory::Fours), 20);
    ASSERT_TRUE(AwaitPlayersTurn());
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    EXPECT_EQ(c.PlayerSheet->Bonus, 50);
    EXPECT_EQ(hud.Score[0], 0 + 20 + 10 + 50);
    EXPECT_EQ(journal.TimesOf("hud.bonus 0").size(), 2u);
}

TEST_F(MatchTest, AYatzyIsCelebratedBeforeTheNextTurn) {
    rolls.Player = {{3, 3, 3, 3, 3}};
    GameController& c = Open(PlayMode::Solo, YatzyType::Yahtzee);
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Yatzy);
    const double chosen = Now();
    EXPECT_EQ(c.State(), MatchState::ScoredYatzy);
    EXPECT_EQ(journal.TimesOf("yatzy.anim"), (std::vector<double>{chosen}));
    ASSERT_TRUE(StepUntil([&] { return c.PlayerCup.RollCount == 3; }));
    EXPECT_EQ(Now(), chosen + Frames(GameController::kYatzyCelebrationTime) + 1.0);
}

TEST_F(MatchTest, WithoutAnAdvertisementTheThirdRollEndsTheRolling) {
    GameController& c = Open(PlayMode::Solo, YatzyType::Yatzy);
    RollAndWait();
    Hold({0, 1});
    RollAndWait();
    EXPECT_EQ(playerDice.Light, (std::array<bool, 5>{true, true, false, false, false}));
    RollAndWait();
    EXPECT_EQ(c.PlayerCup.RollCount, 0);
    // No button, no lock, and the dice cannot be pressed any more.
    EXPECT_EQ(hud.RollShowsAt, StubHud::kHidden);
    EXPECT_EQ(std::ranges::count(playerDice.Light, true), 0);
    EXPECT_EQ(std::ranges::count(playerDice.Pressable, true), 0);
    EXPECT_EQ(journal.Count("hud.watch on"), 0u);
    EXPECT_EQ(c.WatchEarn, 0);
    EXPECT_EQ(journal.Count("ads.show"), 0u);
    EXPECT_TRUE(Table().Active[0]);
}

TEST_F(MatchTest, AdvertisementsPayForThreeExtraRolls) {
    ads.Loaded = true;
    rolls.Player = {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {5, 3, 3, 3, 3},
                    {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}, {6, 6, 6, 6, 6}};
    GameController& c = Open(PlayMode::Solo, YatzyType::Yatzy);
    RollAndWait();
    RollAndWait();
    RollAndWait();
    EXPECT_EQ(c.WatchEarn, 3);
    EXPECT_TRUE(hud.WatchEarn);
    // The dice stay pressable so the player chooses what the extra roll keeps.
    EXPECT_TRUE(playerDice.Pressable[0]);
    Hold({0});
    EXPECT_TRUE(c.PlayerCup.Die[0].IsLocked());

    for (int extra = 1; extra <= 3; ++extra) {
        ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); })) << extra;
        C().RollPlayer();
        EXPECT_EQ(c.State(), MatchState::WatchingAd);
        if (extra == 2) {
            // Closed without the reward: another press shows another advertisement.
            C().RollPlayer();
            EXPECT_EQ(journal.Count("ads.show"), 3u);
        }
        ads.Reward();
        EXPECT_EQ(c.State(), MatchState::PlayerTurn);
        EXPECT_EQ(c.WatchEarn, 3 - extra);
        ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));
        EXPECT_EQ(c.PlayerCup.Die[0].Digit, 5) << "the locked die keeps its value";
        EXPECT_EQ(c.PlayerCup.Die[1].Digit, 6);
    }
    EXPECT_EQ(analytics.Lines.size(), 6u);
    EXPECT_EQ(analytics.Lines[0], "custom rewarded_roll_watched");
    EXPECT_EQ(analytics.Lines[1], "design Rewarded_Roll_Watched -1");
    // The offer is spent: the button stays away and the player must choose.
    h.Advance(3.0f, kFrame);
    EXPECT_FALSE(hud.RollButtonShown());
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::FourOfAKind);
    EXPECT_EQ(c.PlayerSheet->GetRecordedScore(ScoreCategory::FourOfAKind), 24);
}

TEST_F(MatchTest, AChoiceWhileAnAdvertisementWasClosedPassesTheTurn) {
    ads.Loaded = true;
    GameController& c = Open(PlayMode::Multi, YatzyType::Yatzy);
    RollAndWait();
    RollAndWait();
    RollAndWait();
    ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
    c.RollPlayer();
    EXPECT_EQ(c.State(), MatchState::WatchingAd);
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    EXPECT_EQ(c.State(), MatchState::OpponentTurn);
    // A reward that comes after all pays no roll.
    ads.Reward();
    EXPECT_EQ(c.State(), MatchState::OpponentTurn);
    EXPECT_TRUE(analytics.Lines.empty());
}

TEST_F(MatchTest, InputsThatDoNotCountChangeNothing) {
    GameController& c = Open(PlayMode::Multi, YatzyType::Yahtzee);
    int presses = 0;
    Connection counted = GameController::OnRollPlayer().Connect([&] { ++presses; });

    // A choice before any roll is on the table.
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    EXPECT_EQ(c.PlayerSheet->FilledCategoryCount(), 0);

    RollAndWait();
    EXPECT_EQ(presses, 1);
    // Five locked dice: no roll, no event.
    Hold({0, 1, 2, 3, 4});
    ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
    c.RollPlayer();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(c.PlayerCup.RollCount, 2);
    // A lock press during a roll is ignored by the cup.
    Hold({});
    c.RollPlayer();
    EXPECT_TRUE(c.PlayerCup.IsRolling());
    c.PlayerCup.Die[0].OnDiceButton();
    EXPECT_FALSE(c.PlayerCup.Die[0].IsLocked());
    ASSERT_TRUE(StepUntil([&] { return Table().Active[0]; }));

    // Categories this sheet does not offer: the American sheet has no pairs.
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::OnePair);
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Undefined);
    EXPECT_EQ(c.PlayerSheet->FilledCategoryCount(), 0);
    EXPECT_EQ(c.State(), MatchState::PlayerTurn);

    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    EXPECT_EQ(c.State(), MatchState::OpponentTurn);
    // A second tap, and a roll press in the opponent's turn.
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Sixes);
    c.RollPlayer();
    EXPECT_EQ(c.PlayerSheet->FilledCategoryCount(), 1);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(journal.Count("cup0.body"), 10u);
}

TEST_F(MatchTest, TheDeveloperKeySettlesOnlyForADeveloper) {
    Open(PlayMode::Multi, YatzyType::Yatzy);
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    h.PressKey(Engine::KeyCode::T);
    EXPECT_FALSE(panel.Result);

    settings.DeveloperKeys = true;
    hud.RollShowsAt = 0.0;  // a new scene's button shows
    h.GetWorld().LoadScene("2_Game");
    h.Step(kFrame);
    GameController& again = C();
    RollAndWait();
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    const int32_t total = again.PlayerSheet->GrandTotal();
    h.PressKey(Engine::KeyCode::T);
    ASSERT_TRUE(panel.Result);
    EXPECT_EQ(panel.Result->Scores[0], total);
    EXPECT_EQ(panel.Result->Scores[1], 0);
    EXPECT_EQ(panel.Result->Winner, 0);
    EXPECT_EQ(Gold(), 5200);
    EXPECT_EQ(again.State(), MatchState::Ended);
    // Nothing carries on behind the panel.
    const size_t before = journal.Entries.size();
    h.Advance(10.0f, kFrame);
    EXPECT_EQ(journal.Entries.size(), before);
    EXPECT_EQ(journal.Count("panel"), 1u);
}

TEST_F(MatchTest, TheTutorialOffersOneRollFirstAndNoExtraRolls) {
    tutorial.Running = true;
    ads.Loaded = true;
    GameController& c = Open(PlayMode::Solo, YatzyType::Yahtzee);
    EXPECT_EQ(c.PlayerCup.RollCount, 1);
    EXPECT_EQ(hud.RollLabel, 1);
    RollAndWait();
    EXPECT_EQ(c.PlayerCup.RollCount, 0);
    EXPECT_EQ(c.WatchEarn, 0);
    EXPECT_FALSE(hud.WatchEarn);
    EXPECT_EQ(hud.RollShowsAt, StubHud::kHidden);
    ScoreCard::OnScoreChosen().Emit(ScoreCategory::Chance);
    ASSERT_TRUE(AwaitPlayersTurn());
    EXPECT_EQ(c.PlayerCup.RollCount, 3);
}

TEST_F(MatchTest, AMatchThatBeginsWithTheOpponentStartsItsTurn) {
    Store().GameData().StartingPlayer = 1;
    GameController& c = Open(PlayMode::Multi, YatzyType::Yatzy);
    EXPECT_EQ(c.State(), MatchState::OpponentTurn);
    EXPECT_EQ(hud.Turn, 1);
    c.RollPlayer();
    EXPECT_EQ(journal.Count("cup0.body"), 0u);
    ASSERT_TRUE(AwaitPlayersTurn());
    EXPECT_EQ(c.OpponentSheet->FilledCategoryCount(), 1);
    EXPECT_EQ(hud.Turn, 0);
}

TEST_F(MatchTest, MissingDiceTexturesFallBackToTheDefault) {
    bodies.HasTextures = false;
    Store().DiceData().DiceInUse = 4;
    Open(PlayMode::Multi, YatzyType::Yatzy);
    EXPECT_EQ(journal.Count("dice.texture 1 4"), 1u);
    EXPECT_EQ(journal.Count("dice.texture 0 4"), 1u);
    EXPECT_EQ(journal.Count("dice.default"), 2u);
    const auto& log = h.GetEngine().GetLog();
    EXPECT_TRUE(log.Contains("Opponent dice texture not found. Using default texture."));
    EXPECT_TRUE(log.Contains("Player dice texture not found. Using default texture."));
}

}  // namespace
}  // namespace Tesk::App
