#include "app/match/Hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/match/GameController.h"
#include "app/match/MatchStubs.h"
#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

using Save::PlayMode;
using namespace Testing;

constexpr float kFrame = 1.0f / 64.0f;

/// The player's dice, with each die's hint glow as state and its changes in the journal.
class GlowCupView : public StubCupView {
public:
    GlowCupView(MatchJournal& journal, int side) : StubCupView(journal, side), _journal(journal) {}
    std::array<bool, 5> Glowing{};

    void StartHintGlow(int index) override {
        Glowing[static_cast<size_t>(index)] = true;
        _journal.Add("glow " + std::to_string(index));
    }
    void StopHintGlow(int index) override { Glowing[static_cast<size_t>(index)] = false; }
    bool AnyGlowing() const {
        return std::ranges::any_of(Glowing, [](bool g) { return g; });
    }

private:
    MatchJournal& _journal;
};

class StubHintViews : public IHintViews {
public:
    explicit StubHintViews(MatchJournal& journal) : _journal(journal) {}
    ScoreCategory Pulsing = ScoreCategory::Undefined;

    void ResetTextColors() override { _journal.Add("hint.reset"); }
    void AnimateButtons() override { _journal.Add("hint.breathe"); }
    bool StartCardHint(ScoreCategory category) override {
        Pulsing = category;
        _journal.Add("hint.card " + std::string(CategoryName(category)));
        return true;
    }
    void StopCardHint(ScoreCategory category) override {
        if (Pulsing == category) {
            Pulsing = ScoreCategory::Undefined;
        }
    }
    void HintRoll() override { _journal.Add("hint.roll"); }

private:
    MatchJournal& _journal;
};

/// A match on stubs with the hints watching it.
class HintsTest : public ::testing::Test, protected StubMatchViews<GlowCupView> {
protected:
    LiveStore store;
    Engine::Harness h;
    StubHintViews views{journal};
    double rollEnded = -1.0;
    Connection rollEndedWatch;

    Save::PlayerData& Player() { return store.Store().PlayerData(); }
    GameController& C() { return *h.GetWorld().FindObjectOfType<GameController>(); }
    HintController& Hints() { return *h.GetWorld().FindObjectOfType<HintController>(); }
    double Now() const { return journal.Now(); }

    void Open(int32_t level = 1, PlayMode mode = PlayMode::Solo) {
        playerDice.Glowing = {};
        views.Pulsing = ScoreCategory::Undefined;
        rollEnded = -1.0;
        Player().Level = level;
        Save::GameData& game = store.Store().GameData();
        game.PlayModeType = mode;
        game.GameYatzyType = YatzyType::Yatzy;
        journal.Clock = &h.GetEngine().GetTime();
        if (SoundManager::Instance() == nullptr) {
            h.GetWorld()
                .CreateObject("SoundManager")
                .AddComponent<SoundManager>(SoundManager::ClipCounts{}, &store.Store());
        }
        h.GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            MatchSettings settings;
            settings.Delays = &delays;
            auto& controller = world.CreateObject("GameController")
                                   .AddComponent<GameController>(Views(), settings, &store.Store());
            world.CreateObject("HintController")
                .AddComponent<HintController>(controller, views, tutorial, &store.Store());
        });
        h.GetWorld().LoadScene("2_Game");
        h.Step(kFrame);
        rollEndedWatch = GameController::OnPlayerRollEnded().Connect([this] { rollEnded = Now(); });
    }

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
    void Wait(double seconds) {
        const double end = Now() + seconds;
        StepUntil([&] { return Now() >= end - 1e-9; }, seconds + 1.0);
    }

    /// Presses roll once the button shows (with `values` as the roll) and waits out the roll.
    void Roll(std::optional<std::array<int32_t, 5>> values = std::nullopt) {
        ASSERT_TRUE(StepUntil([&] { return hud.RollButtonShown(); }));
        if (values) {
            rolls.Player.push_back(*values);
        }
        const double pressed = Now();
        C().RollPlayer();
        ASSERT_TRUE(StepUntil([&] { return rollEnded >= pressed; }));
    }

    /// The first dice or card hint (a glow or a pulse) at or after `from`; NaN for none.
    double FirstAdvice(double from) const {
        return std::fmin(journal.FirstAfter("glow", from), journal.FirstAfter("hint.card", from));
    }
    struct Advised {
        ResultType Type = ResultType::Undefined;
        ScoreCategory Category = ScoreCategory::Undefined;
        std::vector<int32_t> Hold;
    };
    /// What a bot of the match's variant advises for the player's sheet and dice now.
    Advised Advice() {
        YatzyBot brain(C().Variant());
        const Result& r = brain.Decide(*C().PlayerSheet, C().PlayerCup);
        Advised a{r.Type, r.Category, {}};
        if (r.KeepInfo != nullptr) {
            a.Hold = r.KeepInfo->Indexes;
        }
        return a;
    }
};

TEST_F(HintsTest, FirstHintWaitsSixSecondsUpToLevelTenAndTenFromElevenThenRepeats) {
    struct Case {
        int32_t Level;
        double First;
    };
    for (const Case c : {Case{1, 6.0}, Case{10, 6.0}, Case{11, 10.0}, Case{40, 10.0}}) {
        SCOPED_TRACE(c.Level);
        Open(c.Level);
        EXPECT_EQ(Hints().HintTime(), c.Level <= 10 ? 5.0f : 10.0f);
        Roll();
        const double end = rollEnded;
        Wait(c.First + c.First + 0.5);
        // Rolls are left, so every hint also wiggles the roll button, at the same interval.
        const std::vector<double> wiggles = journal.TimesOf("hint.roll");
        ASSERT_EQ(wiggles.size(), 2u);
        EXPECT_NEAR(wiggles[0] - end, c.First, 1e-6);
        EXPECT_NEAR(wiggles[1] - end, 2.0 * c.First, 1e-6);
        // The dice or card advice comes with the first wiggle and only once per roll.
        EXPECT_NEAR(FirstAdvice(end) - end, c.First, 1e-6);
        EXPECT_TRUE(std::isnan(FirstAdvice(end + c.First + 0.01)));
        // The table breathes every tick of the player's turn.
        EXPECT_EQ(journal.FirstAfter("hint.breathe", end), end);
        journal.Entries.clear();
    }
}

TEST_F(HintsTest, AdviceIsTheBotsOwnDecisionOnThePlayersDice) {
    struct Case {
        std::array<int32_t, 5> Dice;
        ResultType Expected;
    };
    // Five sixes are scored at once; a scattered roll is kept in part and rolled again.
    for (const Case c :
         {Case{{6, 6, 6, 6, 6}, ResultType::Pick}, Case{{1, 2, 4, 6, 6}, ResultType::Reroll}}) {
        Open();
        Roll(c.Dice);
        const Advised advice = Advice();
        ASSERT_EQ(advice.Type, c.Expected);
        const double end = rollEnded;
        Wait(6.5);
        if (c.Expected == ResultType::Pick) {
            EXPECT_EQ(views.Pulsing, advice.Category);
            EXPECT_FALSE(playerDice.AnyGlowing());
        } else {
            EXPECT_EQ(views.Pulsing, ScoreCategory::Undefined);
            for (const DiceUI& die : C().PlayerCup.Die) {
                const bool hold = std::ranges::find(advice.Hold, die.Index) != advice.Hold.end();
                EXPECT_EQ(playerDice.Glowing[static_cast<size_t>(die.Index)],
                          hold != die.IsLocked())
                    << die.Index;
            }
            // Locking a glowing die puts its glow out.
            const auto glowing = std::ranges::find(playerDice.Glowing, true);
            ASSERT_NE(glowing, playerDice.Glowing.end());
            const auto index = static_cast<int32_t>(glowing - playerDice.Glowing.begin());
            C().PlayerCup.OnDiceUIClicked(index);
            EXPECT_FALSE(playerDice.Glowing[static_cast<size_t>(index)]);
        }
        EXPECT_NEAR(FirstAdvice(end) - end, 6.0, 1e-6);
        journal.Entries.clear();
    }
}

TEST_F(HintsTest, DiceAlreadyHeldAsAdvisedDoNotGlow) {
    Open();
    Roll({{1, 2, 4, 6, 6}});
    const Advised advice = Advice();
    ASSERT_EQ(advice.Type, ResultType::Reroll);
    for (const int32_t i : advice.Hold) {
        C().PlayerCup.OnDiceUIClicked(i);
    }
    const double end = rollEnded;
    Wait(8.0);
    EXPECT_FALSE(playerDice.AnyGlowing());
    EXPECT_EQ(journal.Count("glow"), 0u);
    EXPECT_TRUE(Hints().DecidedForPlayer());
    // Dice toggles are not activity: the wiggle keeps its six seconds.
    EXPECT_NEAR(journal.FirstAfter("hint.roll", end) - end, 6.0, 1e-6);
}

TEST_F(HintsTest, HintsSwitchedOffShowNoGlowNorPulseButStillWiggleAndBreathe) {
    Player().HintsEnabled = false;
    for (const auto& dice : {std::array<int32_t, 5>{6, 6, 6, 6, 6}, {1, 2, 4, 6, 6}}) {
        Open();
        Roll(dice);
        Wait(13.0);
        EXPECT_EQ(journal.Count("glow"), 0u);
        EXPECT_EQ(journal.Count("hint.card"), 0u);
        EXPECT_EQ(journal.Count("hint.roll"), 2u);
        EXPECT_GE(journal.Count("hint.breathe"), 6u);
        EXPECT_FALSE(Hints().DecidedForPlayer());
        journal.Entries.clear();
    }
}

TEST_F(HintsTest, ARollPressOrAChoiceClearsEveryHintAndRestartsTheCount) {
    Open();
    Roll({{1, 2, 4, 6, 6}});
    Wait(6.5);
    ASSERT_TRUE(playerDice.AnyGlowing());

    // Idle for 4 s after the next roll, then roll again: the count starts over.
    Roll();
    EXPECT_FALSE(playerDice.AnyGlowing());
    EXPECT_FALSE(Hints().DecidedForPlayer());
    Wait(4.0);
    Roll();
    const double last = rollEnded;
    EXPECT_EQ(C().PlayerCup.RollCount, 0);
    Wait(6.5);
    // The last roll without an advertisement to offer: a card to take, and no wiggle.
    EXPECT_NEAR(FirstAdvice(last) - last, 6.0, 1e-6);
    EXPECT_TRUE(std::isnan(journal.FirstAfter("hint.roll", last)));
    ASSERT_NE(views.Pulsing, ScoreCategory::Undefined);

    ScoreCard::OnScoreChosen().Emit(views.Pulsing);
    EXPECT_EQ(views.Pulsing, ScoreCategory::Undefined);
    // Between a choice and the next roll nothing runs: no wiggle, no breathing.
    const double chosen = Now();
    Wait(8.0);
    EXPECT_TRUE(std::isnan(journal.FirstAfter("hint.breathe", chosen)));
    EXPECT_TRUE(std::isnan(journal.FirstAfter("hint.roll", chosen)));
}

TEST_F(HintsTest, ExtraRollsOnOfferKeepTheWiggleAfterTheLastRoll) {
    ads.Loaded = true;
    Open();
    Roll();
    Roll();
    Roll();
    ASSERT_EQ(C().WatchEarn, 3);
    const double last = rollEnded;
    Wait(6.5);
    EXPECT_NEAR(journal.FirstAfter("hint.roll", last) - last, 6.0, 1e-6);
}

TEST_F(HintsTest, TheTutorialGetsNoHintOfAnyKind) {
    tutorial.Running = true;
    Open();
    Roll({{1, 2, 4, 6, 6}});
    Wait(20.0);
    for (const char* what : {"glow", "hint.card", "hint.roll", "hint.breathe", "hint.reset"}) {
        EXPECT_EQ(journal.Count(what), 0u) << what;
    }
}

}  // namespace
}  // namespace Tesk::App
