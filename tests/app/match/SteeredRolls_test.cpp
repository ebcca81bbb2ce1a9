#include <gtest/gtest.h>

#include "app/match/MatchViews.h"
#include "core/dice/DiceCup.h"
#include "core/dice/DiceRoller.h"
#include "core/score/ScoreSheet.h"

namespace Tesk::App {
namespace {

class Tutorial final : public ITutorial {
public:
    bool Running = true;
    void SetTutorial() override {}
    bool IsTutorial() const override { return Running; }
};

TEST(AppSteeredRolls, SteerAsTheRollerDoesExceptInTheTutorial) {
    NullDiceCupView view;
    DiceCup cup(view);
    for (int32_t i = 0; i < 5; ++i) {
        cup.Die[static_cast<size_t>(i)].Digit = i + 1;
    }
    const ScoreSheet sheet(YatzyType::Yatzy);
    Random random(21), twin(21);
    DiceRoller roller(random), reference(twin);
    Tutorial tutorial;
    SteeredRolls rolls(roller, tutorial, nullptr);
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(rolls.HocusPocus(cup, 1, sheet, 1, false)) << "in the tutorial";
    }
    EXPECT_EQ(random.NextU64(), twin.NextU64());
    tutorial.Running = false;
    // Without a save store the records' defaults steer: the same draws as the roller's own.
    int steered = 0;
    for (int i = 0; i < 500; ++i) {
        const auto ours = rolls.HocusPocus(cup, 1, sheet, 1, false);
        EXPECT_EQ(ours,
                  reference.HocusPocus(cup, 1, sheet, 1, false, DiceRoller::SettingsOf(nullptr)));
        steered += ours ? 1 : 0;
    }
    EXPECT_GT(steered, 0);
    EXPECT_EQ(rolls.RegularRoll(), reference.RegularRoll());
}

}  // namespace
}  // namespace Tesk::App
