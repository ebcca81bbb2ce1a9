#pragma once

#include <array>
#include <cstdint>

#include "core/score/Score.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

class DiceCup;

/// One player's sheet for one match. It always holds all fifteen entries; on an American sheet
/// the two pair entries exist but are never recorded, so the section sums need no variant test.
class ScoreSheet {
public:
    explicit ScoreSheet(YatzyType type);

    YatzyType Type() const { return _type; }
    int32_t TotalCategoryCount() const { return _totalCategoryCount; }
    int32_t FilledCategoryCount() const { return _filledCategoryCount; }

    /// What the cup's current dice would score in `category`; 0 before the cup's first roll.
    /// Scores by the sheet's own variant and leaves the sheet untouched.
    int32_t GetCategoryScore(ScoreCategory category, const DiceCup& diceCup) const;

    /// Records `value` once; false (and no change) when the category is already recorded or
    /// is no category at all.
    bool RecordScore(ScoreCategory category, int32_t value);
    bool IsScoreRecorded(ScoreCategory category) const;
    int32_t GetRecordedScore(ScoreCategory category) const;
    /// The entry of a category 1..15.
    const Score& GetScore(ScoreCategory category) const;

    int32_t UpperSectionTotal() const;
    /// 50 (Yatzy) or 35 (Yahtzee) as soon as the recorded upper values reach 63.
    int32_t UpperSectionBonus() const;
    int32_t LowerSectionTotal() const;
    int32_t GrandTotal() const;

    /// Extra-Yatzy bonus points; the match controller is its only writer.
    int32_t Bonus = 0;

    bool IsCompleted() const { return _filledCategoryCount == _totalCategoryCount; }

private:
    static bool IsCategory(ScoreCategory c) {
        return c >= ScoreCategory::Ones && c <= ScoreCategory::Yatzy;
    }

    YatzyType _type;
    int32_t _totalCategoryCount;
    int32_t _filledCategoryCount = 0;
    std::array<Score, kCategoryCount + 1> _scores;  // index = category value; 0 unused
};

}  // namespace Tesk
