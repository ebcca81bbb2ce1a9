/*
 * Drives a dice cup through rolls, locks and timed events, then checks dice rolling, shuffling and
 * the random source beneath them. The cup reports to a view that records its calls, and time
 * passes only when a test calls Update, so delays are checked without waiting. A roll sets the
 * digits at once, while its sound and its end follow as time is added. The tests on random numbers
 * use fixed seeds, so their counts repeat from run to run.
 */
#include "core/dice/DiceCup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dice/DiceRoller.h"

namespace Tesk {
namespace {

// Records every presentation call as a line, so tests read what a player would see and hear.
class RecordingView : public IDiceCupView {
public:
    std::vector<std::string> calls;
    std::array<bool, 5> light{};

    void RollBody(int i, int d) override {
        Add("roll " + std::to_string(i) + "=" + std::to_string(d));
    }
    void SetBodyVisible(int i, bool v) override {
        Add("body " + std::to_string(i) + (v ? " on" : " off"));
    }
    // Kept as state rather than as a call, so tests can ask which lights are on now.
    void SetLockLight(int i, bool v) override { light[static_cast<size_t>(i)] = v; }
    void StartHintGlow(int i) override { Add("glow " + std::to_string(i)); }
    void StopHintGlow(int) override {}
    void SetButtonInteractable(int, bool) override {}
    void PlaySound(DiceSound s) override { Add(s == DiceSound::DiceRelease ? "release" : "lock"); }
    void PlayDiceRoll(int n) override { Add("rolling " + std::to_string(n)); }

    int Count(const std::string& call) const {
        // Whole lines are compared, so counting "roll 1=1" leaves out die 1 rolling to another
        // face.
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

private:
    void Add(std::string s) { calls.push_back(std::move(s)); }
};

class DiceCupTest : public ::testing::Test {
protected:
    // Must be declared before the cup, which is built with it and reports to it; members are
    // destroyed in reverse order, so the view also outlives the cup.
    RecordingView view;
    DiceCup cup{view};
    int rollEnds = 0;

    void SetUp() override {
        cup.OnRollEnded = [this] { ++rollEnds; };
        // A fresh cup is hidden and ignores clicks, so it has to be shown before a test can lock
        // dice.
        cup.SetDieUIActive(true);
    }
    void RollAndFinish(const std::array<int32_t, 5>& values) {
        cup.Roll(values);
        // One step of the full animation time passes the delayed start as well as the end, so
        // OnRollEnded has run on return.
        cup.Update(cup.RollAnimationTime());
    }
};

TEST_F(DiceCupTest, StartsHiddenWithThreeRolls) {
    RecordingView v;
    DiceCup fresh(v);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_EQ(fresh.RollCount, 3);
    EXPECT_FLOAT_EQ(fresh.RollAnimationTime(), 1.15f);
    EXPECT_EQ(v.Count("body 0 off"), 1);
}

TEST_F(DiceCupTest, RollKeepsLockedDiceAndAnnouncesTheEnd) {
    RollAndFinish({3, 5, 5, 2, 6});
    cup.OnDiceUIClicked(1);
    cup.OnDiceUIClicked(2);
    EXPECT_TRUE(view.light[1] && view.light[2]);
    view.calls.clear();

    cup.Roll({1, 1, 1, 1, 1});
    // Values are in place at once, while the bodies still animate.
    EXPECT_EQ(cup.Die[0].Digit, 1);
    // Dice 1 and 2 are locked and keep their 5, so the new values reach just dice 0, 3 and 4.
    EXPECT_EQ(cup.Die[1].Digit, 5);
    EXPECT_EQ(cup.Die[2].Digit, 5);
    EXPECT_EQ(cup.FreeDieValueList(), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(view.Count("roll 1=1"), 0);
    cup.Update(0.14f);
    EXPECT_EQ(view.Count("rolling 3"), 0);
    // After 0.14 s the rolling sound has not started, after 0.16 s it has, and it counts the three
    // free dice.
    cup.Update(0.02f);
    EXPECT_EQ(view.Count("rolling 3"), 1);
    // This one end belongs to RollAndFinish; the second comes when the elapsed time, 0.16 s plus 1
    // s, passes 1.15 s.
    EXPECT_EQ(rollEnds, 1);
    cup.Update(1.0f);
    EXPECT_EQ(rollEnds, 2);
    EXPECT_FALSE(cup.IsRolling());
    EXPECT_TRUE(view.light[1] && view.light[2]);
}

TEST_F(DiceCupTest, ToggleIsIgnoredWhileRollingOrHidden) {
    cup.Roll({1, 2, 3, 4, 5});
    cup.OnDiceUIClicked(0);
    EXPECT_FALSE(cup.Die[0].IsLocked());
    EXPECT_EQ(view.Count("lock"), 0);
    cup.Update(1.15f);
    cup.OnDiceUIClicked(0);
    EXPECT_TRUE(cup.Die[0].IsLocked());
    cup.OnDiceUIClicked(0);
    EXPECT_FALSE(cup.Die[0].IsLocked());
    EXPECT_EQ(view.Count("lock"), 1);
    EXPECT_EQ(view.Count("release"), 1);

    cup.SetDieUIActive(false);
    cup.OnDiceUIClicked(3);
    EXPECT_FALSE(cup.Die[3].IsLocked());
}

TEST_F(DiceCupTest, UnlockAllAndButtonsOff) {
    RollAndFinish({4, 4, 4, 4, 4});
    cup.OnDiceUIClicked(0);
    cup.OnDiceUIClicked(4);
    EXPECT_TRUE(cup.IsAllSame());
    view.calls.clear();
    cup.SetDiceButtons(true);
    EXPECT_TRUE(cup.Die[0].IsLocked());
    cup.SetDiceButtons(false);
    EXPECT_EQ(view.Count("release"), 5);  // once per die, locked or not
    EXPECT_EQ(cup.FreeDieCount(), 5);
    EXPECT_FALSE(view.light[0] || view.light[4]);
}

TEST_F(DiceCupTest, DelayedUnlockIsCancelledWithTheCup) {
    RollAndFinish({1, 2, 3, 4, 5});
    for (int i = 0; i < 5; ++i) {
        cup.OnDiceUIClicked(i);
    }
    EXPECT_TRUE(cup.IsAllLocked());
    cup.UnlockAfterTime(1.5f);
    cup.CancelPending();
    // Far more than the 1.5 s delay passes, so an unlock that was still pending would show.
    cup.Update(5.0f);
    EXPECT_TRUE(cup.IsAllLocked());
    cup.UnlockAfterTime(1.5f);
    cup.Update(1.5f);
    EXPECT_EQ(cup.FreeDieCount(), 5);
}

TEST_F(DiceCupTest, RollWithAllLockedStillEnds) {
    // The dice are locked before any roll, so their digits are still 0 and stay so, yet the end
    // must be announced for those who wait for it.
    for (int i = 0; i < 5; ++i) {
        cup.OnDiceUIClicked(i);
    }
    RollAndFinish({6, 6, 6, 6, 6});
    EXPECT_EQ(rollEnds, 1);
    EXPECT_EQ(cup.Die[0].Digit, 0);
}

TEST_F(DiceCupTest, HintGlowFollowsTheHintsSetting) {
    bool hints = false;
    // The callback reads the local flag by reference, so a change takes effect at the next start
    // of the animation.
    cup.HintsEnabled = [&] { return hints; };
    cup.Die[2].StartHintAnimation();
    EXPECT_EQ(view.Count("glow 2"), 0);
    hints = true;
    cup.Die[2].StartHintAnimation();
    EXPECT_EQ(view.Count("glow 2"), 1);
}

TEST(DiceRollerTest, PresetRollsAndFairFaces) {
    Random random(7);
    DiceRoller roller(random);
    roller.RandomRoll = false;
    roller.SetRolls({6, 6, 1, 2, 3});
    // The preset is not used up: each call returns the same five values.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(roller.RegularRoll(), (std::array<int32_t, 5>{6, 6, 1, 2, 3}));
    }
    roller.RandomRoll = true;
    // Seven slots let a face from 1 to 6 be its own index; slot 0 stays unused.
    std::array<int, 7> seen{};
    for (int i = 0; i < 2000; ++i) {
        for (int32_t v : roller.RegularRoll()) {
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 6);
            ++seen[static_cast<size_t>(v)];
        }
    }
    for (int f = 1; f <= 6; ++f) {
        EXPECT_GT(seen[static_cast<size_t>(f)], 1400);  // 10000 draws, about 1667 each
    }
}

TEST(DiceRollerTest, ShuffleDrawsNothingForShortListsAndPermutes) {
    Random random(1), untouched(1);
    DiceRoller roller(random);
    std::vector<int> empty, one{9};
    roller.Shuffle(empty);
    roller.Shuffle(one);
    // Both generators began with the same seed, so equal outputs here mean that the two shuffles
    // drew nothing.
    EXPECT_EQ(random.NextU64(), untouched.NextU64());
    EXPECT_EQ(one, std::vector<int>{9});

    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    roller.Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives the original list back only if no element was lost or doubled.
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(RandomTest, RangesAndReproducibility) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = a.Range(-3, 4);
        EXPECT_EQ(v, b.Range(-3, 4));
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        const float f = a.Range(0.8f, 1.2f);
        // The result is dropped; the call keeps b in step with a for the next round.
        b.Range(0.8f, 1.2f);
        EXPECT_GE(f, 0.8f);
        EXPECT_LE(f, 1.2f);
    }
    // An empty or reversed range gives its lower argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

}  // namespace
}  // namespace Tesk
