#include "core/score/ScoreSheet.h"

#include "core/dice/DiceCup.h"
#include "core/score/Keep.h"
#include "core/score/ScoreValidator.h"

namespace Tesk {

ScoreSheet::ScoreSheet(YatzyType type)
    : _type(type), _totalCategoryCount(type == YatzyType::Yatzy ? 15 : 13) {
    for (int32_t i = 1; i <= kCategoryCount; ++i) {
        _scores[static_cast<size_t>(i)] = Score(static_cast<ScoreCategory>(i));
    }
}

int32_t ScoreSheet::GetCategoryScore(ScoreCategory category, const DiceCup& diceCup) const {
    if (diceCup.Die[0].Digit == 0) {
        return 0;
    }
    const Keep hand = Keep::Create(diceCup);
    return ScoreValidator::Evaluate(category, hand.Counts, hand.SumOfAllDice(), _type);
}

bool ScoreSheet::RecordScore(ScoreCategory category, int32_t value) {
    if (!IsCategory(category)) {
        return false;
    }
    Score& entry = _scores[static_cast<size_t>(category)];
    if (entry.IsRecorded) {
        return false;
    }
    ++_filledCategoryCount;
    entry.RecordScore(value);
    return true;
}

bool ScoreSheet::IsScoreRecorded(ScoreCategory category) const {
    return IsCategory(category) && _scores[static_cast<size_t>(category)].IsRecorded;
}

int32_t ScoreSheet::GetRecordedScore(ScoreCategory category) const {
    return IsCategory(category) ? _scores[static_cast<size_t>(category)].Value : 0;
}

const Score& ScoreSheet::GetScore(ScoreCategory category) const {
    return _scores[IsCategory(category) ? static_cast<size_t>(category) : 0];
}

int32_t ScoreSheet::UpperSectionTotal() const {
    int32_t total = 0;
    for (int32_t i = 1; i <= 6; ++i) {
        total += _scores[static_cast<size_t>(i)].Value;
    }
    return total;
}

int32_t ScoreSheet::UpperSectionBonus() const {
    if (UpperSectionTotal() < 63) {
        return 0;
    }
    return _type == YatzyType::Yatzy ? 50 : 35;
}

int32_t ScoreSheet::LowerSectionTotal() const {
    int32_t total = 0;
    for (int32_t i = 7; i <= 15; ++i) {
        total += _scores[static_cast<size_t>(i)].Value;
    }
    return total;
}

int32_t ScoreSheet::GrandTotal() const {
    return UpperSectionTotal() + UpperSectionBonus() + LowerSectionTotal() + Bonus;
}

}  // namespace Tesk
