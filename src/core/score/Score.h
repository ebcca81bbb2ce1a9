#pragma once

#include <cstdint>

#include "core/score/ScoreCategory.h"

namespace Tesk {

/// One entry of a score sheet: open (value 0) until recorded once.
struct Score {
    ScoreCategory Category = ScoreCategory::Undefined;
    int32_t Value = 0;
    bool IsRecorded = false;

    Score() = default;
    explicit Score(ScoreCategory category) : Category(category) {}

    void RecordScore(int32_t val) {
        Value = val;
        IsRecorded = true;
    }
    void ClearScore() {
        Value = 0;
        IsRecorded = false;
    }
};

}  // namespace Tesk
