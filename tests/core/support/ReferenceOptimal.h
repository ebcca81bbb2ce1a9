#pragma once

// A literal search of the end of a solo game, slow on purpose and sharing nothing with the
// solver: every ordered roll of the free dice, every hold mask, every category, each recorded
// on a copy of the sheet with the game's own bonus grant. Only the rest of a game is
// remembered, by what it can depend on (the open entries, the upper sum up to 63, the Yatzy
// entry), so two turns are searched in well under a second.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "core/optimal/OptimalPlay.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"
#include "support/DiceHelpers.h"

namespace Tesk::Testing {

class ReferenceOptimal {
public:
    using Dice = std::array<int32_t, 5>;

    explicit ReferenceOptimal(OptimalRules rules) : _rules(rules) {}

    /// The expected final total from the start of a turn on `sheet`.
    double TurnStart(const ScoreSheet& sheet) {
        if (sheet.IsCompleted()) {
            return sheet.GrandTotal();
        }
        const auto key = KeyOf(sheet);
        if (const auto found = _rest.find(key); found != _rest.end()) {
            return sheet.GrandTotal() + found->second;
        }
        Turn& turn = TurnOf(sheet);
        double sum = 0;
        ForEachRoll(5, [&](const std::vector<int32_t>& faces) {
            Dice dice{};
            std::copy(faces.begin(), faces.end(), dice.begin());
            sum += turn.Best(dice, 2);
        });
        const double value = sum / 7776.0;
        _rest[key] = value - sheet.GrandTotal();
        return value;
    }

    /// The expected final total after recording `category` with `dice`; none if it is recorded.
    std::optional<double> Record(const ScoreSheet& sheet, const Dice& dice,
                                 ScoreCategory category) {
        if (!BelongsTo(category, sheet.Type()) || sheet.IsScoreRecorded(category)) {
            return std::nullopt;
        }
        ScoreSheet next = sheet;
        TestCup cup(dice);
        const bool yatzyDone = sheet.IsScoreRecorded(ScoreCategory::Yatzy);
        int32_t points = next.GetCategoryScore(category, cup.cup);
        if (_rules == OptimalRules::Game) {
            GrantExtraYatzyBonus(next, cup.cup);
        } else if (yatzyDone && cup.cup.IsAllSame()) {
            if (sheet.GetRecordedScore(ScoreCategory::Yatzy) == 50) {
                next.Bonus += 100;
            }
            if (sheet.IsScoreRecorded(static_cast<ScoreCategory>(dice[0]))) {
                if (category == ScoreCategory::FullHouse) {
                    points = 25;
                } else if (category == ScoreCategory::SmallStraight) {
                    points = 30;
                } else if (category == ScoreCategory::LargeStraight) {
                    points = 40;
                }
            }
        }
        next.RecordScore(category, points);
        return TurnStart(next);
    }

    /// The expected final total of holding the dice at `hold`'s cup positions and rolling
    /// the others, `rollsLeft` (1 or 2) rolls being left.
    double Hold(const ScoreSheet& sheet, const Dice& dice, uint32_t hold, int32_t rollsLeft) {
        return TurnOf(sheet).Hold(dice, hold, rollsLeft);
    }

private:
    // Every ordered roll of n dice.
    template <typename F>
    static void ForEachRoll(int32_t n, F&& visit) {
        std::vector<int32_t> faces(static_cast<size_t>(n), 1);
        while (true) {
            visit(faces);
            size_t i = 0;
            while (i < faces.size() && faces[i] == 6) {
                faces[i++] = 1;
            }
            if (i == faces.size()) {
                return;
            }
            ++faces[i];
        }
    }

    // One turn of one sheet: the best total of each roll, remembered by its faces.
    class Turn {
    public:
        Turn(ReferenceOptimal& owner, const ScoreSheet& sheet) : _owner(owner), _sheet(sheet) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

        double Best(const Dice& dice, int32_t rollsLeft) {
            // Five dice as a sum of 6^(face - 1): the same for every order of the same faces.
            size_t code = 0;
            for (int32_t d : dice) {
                code += kPower[static_cast<size_t>(d - 1)];
            }
            double& memo = _best[static_cast<size_t>(rollsLeft)][code];
            if (!std::isnan(memo)) {
                return memo;
            }
            double best = -1e9;
            for (ScoreCategory c : CategoriesOf(_sheet.Type())) {
                if (const auto v = _owner.Record(_sheet, dice, c)) {
                    best = std::max(best, *v);
                }
            }
            if (rollsLeft > 0) {
                for (uint32_t hold = 0; hold < 32; ++hold) {
                    best = std::max(best, Hold(dice, hold, rollsLeft));
                }
            }
            memo = best;
            return best;
        }

        double Hold(const Dice& dice, uint32_t hold, int32_t rollsLeft) {
            std::vector<size_t> free;
            for (size_t i = 0; i < 5; ++i) {
                if ((hold >> i & 1u) == 0) {
                    free.push_back(i);
                }
            }
            double sum = 0;
            int32_t outcomes = 0;
            ForEachRoll(static_cast<int32_t>(free.size()), [&](const std::vector<int32_t>& faces) {
                Dice next = dice;
                for (size_t j = 0; j < free.size(); ++j) {
                    next[free[j]] = faces[j];
                }
                sum += Best(next, rollsLeft - 1);
                ++outcomes;
            });
            return sum / outcomes;
        }

    private:
        ReferenceOptimal& _owner;
        const ScoreSheet _sheet;
        static constexpr std::array<size_t, 6> kPower = {1, 6, 36, 216, 1296, 7776};
        // NaN until known, by code (at most 5 * 7776).
        std::array<std::vector<double>, 3> _best{
            std::vector<double>(46656, std::numeric_limits<double>::quiet_NaN()),
            std::vector<double>(46656, std::numeric_limits<double>::quiet_NaN()),
            std::vector<double>(46656, std::numeric_limits<double>::quiet_NaN())};
    };

    // What the rest of a game depends on: the open entries, the upper sum up to 63, and
    // whether the Yatzy entry holds 50.
    static std::tuple<std::vector<bool>, int32_t, int32_t> KeyOf(const ScoreSheet& sheet) {
        std::vector<bool> open;
        for (ScoreCategory c : CategoriesOf(sheet.Type())) {
            open.push_back(!sheet.IsScoreRecorded(c));
        }
        return {open, std::min(63, sheet.UpperSectionTotal()),
                sheet.GetRecordedScore(ScoreCategory::Yatzy)};
    }

    // A turn's rolls are worth the same totals on every sheet of the same key and total.
    Turn& TurnOf(const ScoreSheet& sheet) {
        auto& turn = _turns[{KeyOf(sheet), sheet.GrandTotal()}];
        if (!turn) {
            turn = std::make_unique<Turn>(*this, sheet);
        }
        return *turn;
    }

    using Key = std::tuple<std::vector<bool>, int32_t, int32_t>;
    OptimalRules _rules;
    std::map<Key, double> _rest;
    std::map<std::pair<Key, int32_t>, std::unique_ptr<Turn>> _turns;
};

}  // namespace Tesk::Testing
