#pragma once

#include <array>
#include <memory>

#include "core/dice/DiceCup.h"
#include "core/dice/IDiceCupView.h"

namespace Tesk::Testing {

/// A cup with no presentation whose five faces are set at once, for scoring and bot tests.
struct TestCup {
    NullDiceCupView view;
    DiceCup cup{view};

    TestCup() = default;
    explicit TestCup(const std::array<int32_t, 5>& faces, int32_t rollsLeft = 0) {
        Set(faces, rollsLeft);
    }
    void Set(const std::array<int32_t, 5>& faces, int32_t rollsLeft = 0) {
        for (int32_t i = 0; i < 5; ++i) {
            cup.Die[static_cast<size_t>(i)].Digit = faces[static_cast<size_t>(i)];
            cup.Die[static_cast<size_t>(i)].State = DiceState::Default;
        }
        cup.RollCount = rollsLeft;
    }
};

}  // namespace Tesk::Testing
