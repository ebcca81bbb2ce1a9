#include "core/optimal/Coach.h"

#include <algorithm>

#include "core/score/ScoreSheet.h"

namespace Tesk {

CoachChoice CoachChoice::HoldOf(const ScoreSheet& sheet, const std::array<int32_t, 5>& dice,
                                int32_t rollsLeft, uint32_t hold) {
    return {OptimalState::Of(sheet), dice, rollsLeft, hold, ScoreCategory::Undefined};
}

CoachChoice CoachChoice::CategoryOf(const ScoreSheet& sheet, const std::array<int32_t, 5>& dice,
                                    int32_t rollsLeft, ScoreCategory category) {
    return {OptimalState::Of(sheet), dice, rollsLeft, 0, category};
}

std::optional<CoachVerdict> Coach::Judge(const CoachChoice& choice) {
    if (std::ranges::any_of(choice.Dice, [](int32_t f) { return f < 1 || f > 6; })) {
        return std::nullopt;
    }
    const int32_t rollsLeft = std::clamp(choice.RollsLeft, 0, 2);
    if (choice.IsHold() && (rollsLeft == 0 || (choice.Hold & 31u) == 31u)) {
        return std::nullopt;
    }
    const OptimalState& s = choice.State;
    if (!_turn || _turn->Recorded != s.Recorded || _turn->Upper != s.Upper ||
        _turn->YatzyScored != s.YatzyScored) {
        _advisor.BeginTurn(s);
        _turn = s;
    }
    double chosen = 0.0;
    if (choice.IsHold()) {
        chosen = _advisor.HoldValue(choice.Dice, choice.Hold & 31u, rollsLeft);
    } else if (const auto value = _advisor.CategoryValue(choice.Dice, choice.Category)) {
        chosen = *value;
    } else {
        return std::nullopt;
    }
    const auto actions = _advisor.Actions(choice.Dice, rollsLeft);
    if (actions.empty()) {
        return std::nullopt;
    }
    CoachVerdict verdict;
    verdict.Best = actions.front();
    verdict.Chosen = chosen;
    // Equal values reached by different sums can differ in the last bits.
    verdict.Loss = std::max(0.0, verdict.Best.Value - chosen);
    return verdict;
}

size_t CoachLedger::Add(const CoachChoice& choice) {
    _entries.push_back({choice, std::nullopt});
    return _entries.size() - 1;
}

void CoachLedger::JudgePending(Coach& coach) {
    for (; _judged < _entries.size(); ++_judged) {
        Entry& e = _entries[_judged];
        e.Verdict = coach.Judge(e.Choice);
        if (e.Verdict) {
            _givenAway += e.Verdict->Loss;
        }
    }
}

std::optional<CoachVerdict> CoachLedger::VerdictOf(size_t index) const {
    return index < _entries.size() ? _entries[index].Verdict : std::nullopt;
}

}  // namespace Tesk
