#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreCategory.h"

namespace Tesk {

class ScoreSheet;

/// One choice of a turn as it was made: the sheet before it, the dice, the rolls still left,
/// and either the dice kept for the next roll or the category recorded.
struct CoachChoice {
    OptimalState State;
    std::array<int32_t, 5> Dice{};
    /// Rolls left before the choice: 1 or 2 for a hold, 0 to 2 for a category.
    int32_t RollsLeft = 0;
    /// Cup positions kept (bit n = position n), for a hold.
    uint32_t Hold = 0;
    /// The category recorded, or `Undefined` for a hold.
    ScoreCategory Category = ScoreCategory::Undefined;

    bool IsHold() const { return Category == ScoreCategory::Undefined; }
    static CoachChoice HoldOf(const ScoreSheet& sheet, const std::array<int32_t, 5>& dice,
                              int32_t rollsLeft, uint32_t hold);
    static CoachChoice CategoryOf(const ScoreSheet& sheet, const std::array<int32_t, 5>& dice,
                                  int32_t rollsLeft, ScoreCategory category);
};

/// What a choice gave away: the expected final total under optimal play afterwards, against
/// the best choice of the same position (both followed by optimal play).
struct CoachVerdict {
    /// Shown as a tick rather than "−0.0".
    static constexpr double kBestWithin = 0.05;

    double Loss = 0.0;
    double Chosen = 0.0;
    /// The position's best choice: a hold, or a category (recording may beat rolling again,
    /// and rolling again may beat any category).
    OptimalAction Best;

    bool WasBest() const { return Loss < kBestWithin; }
};

/// Judges choices against a table of optimal play. A category chosen with rolls left is held
/// to the best of everything the position offers, holds included: stopping is part of it.
class Coach {
public:
    explicit Coach(const OptimalTable& table) : _advisor(table), _table(table) {}

    /// Fails (none) for a choice the position does not allow: a recorded category, a hold
    /// without rolls left or of all five dice, faces outside 1 to 6.
    std::optional<CoachVerdict> Judge(const CoachChoice& choice);
    /// The expected final total of a whole game played optimally from its first roll.
    double ExpectedFromStart() const { return _table.ExpectedScore(); }

private:
    OptimalAdvisor _advisor;
    const OptimalTable& _table;
    std::optional<OptimalState> _turn;
};

/// A match's choices in the order made, judged whenever a table is at hand: choices made while
/// the table still loads are judged once it arrives, so the total covers the whole match.
class CoachLedger {
public:
    /// Keeps `choice`; its index is the number of choices before it.
    size_t Add(const CoachChoice& choice);
    /// Judges every choice not judged yet.
    void JudgePending(Coach& coach);
    size_t Count() const { return _entries.size(); }
    /// Whether every choice has its verdict.
    bool AllJudged() const { return _judged == _entries.size(); }
    /// The verdict of choice `index`, none while unjudged (or refused).
    std::optional<CoachVerdict> VerdictOf(size_t index) const;
    const CoachChoice& ChoiceAt(size_t index) const { return _entries[index].Choice; }
    /// The sum of every judged choice's loss.
    double GivenAway() const { return _givenAway; }

private:
    struct Entry {
        CoachChoice Choice;
        std::optional<CoachVerdict> Verdict;
    };
    std::vector<Entry> _entries;
    size_t _judged = 0;
    double _givenAway = 0.0;
};

}  // namespace Tesk
