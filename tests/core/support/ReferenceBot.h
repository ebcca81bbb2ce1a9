/*
 * Works out a move by brute force in two stages. While rolls remain, Decide averages the value of
 * the hand over the re-roll outcomes for every subset of dice and keeps the best subset; if that
 * means keeping all five, or no roll is left, it picks a category for the hand as it lies. Both
 * stages reuse keeps and result slots stored in the object, so each call overwrites the working
 * state of the one before.
 */
#pragma once

// A line-by-line transcription of the bot's rules, slow on purpose: every hand is built and
// every outcome evaluated one by one. The real bot must agree with it on every input.

#include <algorithm>
#include <array>
#include <vector>

#include "core/bot/DiceCombinations.h"
#include "core/bot/Result.h"
#include "core/bot/YatzyBot.h"
#include "core/dice/DiceCup.h"
#include "core/score/Keep.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"

namespace Tesk::Testing {

// A self-contained answer that can be compared with ==. Hold copies the positions because a Result
// only points to its keep, which a later decision refills. Equality is exact, covering the double
// value and the order of the held positions.
struct Decision {
    ResultType Type = ResultType::Undefined;
    ScoreCategory Category = ScoreCategory::Undefined;
    double Value = 0;
    std::vector<int32_t> Hold;

    static Decision Of(const Result& r) {
        Decision d{r.Type, r.Category, r.Value, {}};
        if (r.Type == ResultType::Reroll && r.KeepInfo != nullptr) {
            d.Hold = r.KeepInfo->Indexes;
        }
        return d;
    }
    bool operator==(const Decision&) const = default;
};

class ReferenceBot {
public:
    explicit ReferenceBot(YatzyType type) : _type(type) {
        for (size_t i = 0; i < 14; ++i) {
            _results[i] = Result(YatzyBot::kResultCategories[i], 0);
        }
        for (int32_t k = 0; k < 32; ++k) {
            // The slot number is the mask, so slot 5 holds positions 2 and 0. The faces are filled
            // in later, for each cup.
            _keeps[static_cast<size_t>(k)] = Keep::Create(k);
        }
        _tempKeep = Keep::CreateTempKeep();
        DiceCombinations::Initialize();
    }

    Decision Decide(const ScoreSheet& sheet, const DiceCup& cup) {
        Decision d;
        if (cup.RollCount > 0) {
            Result best = BestKeepResult(sheet, cup);
            // BestKeepResult sets KeepInfo on each of its return paths, so it is not null here.
            if (best.KeepInfo->Size() < 5) {
                best.Type = ResultType::Reroll;
                d = Decision::Of(best);
            }
        }
        // Still Undefined when no rolls were left or when the best choice was to keep all five
        // dice.
        if (d.Type == ResultType::Undefined) {
            Result final = FinalResult(sheet, cup);
            final.Type = ResultType::Pick;
            d = Decision::Of(final);
        }
        return d;
    }

private:
    bool Open(const ScoreSheet& s, ScoreCategory c) const { return !s.IsScoreRecorded(c); }

    // Share of the upper bonus credited to a hand with at least three dice of face d, provided the
    // sheet can still reach 63. Multiplying first and dividing last keeps the integer result
    // meaningful: four sixes in Yatzy give 50 * 6 * 4 / 378 = 3, while three ones give 150 / 378 =
    // 0.
    int32_t DigitBonusValue(const ScoreSheet& s, const Keep& hand, int32_t d) const {
        const int32_t b = _type == YatzyType::Yatzy ? 50 : 35;
        int32_t reach = 0;
        for (int32_t f = 1; f <= 6; ++f) {
            const auto c = static_cast<ScoreCategory>(f);
            reach += s.IsScoreRecorded(c) ? s.GetRecordedScore(c) : 6 * f;
        }
        if (reach < 63 || hand.Counts[static_cast<size_t>(d - 1)] < 3) {
            return 0;
        }
        return b * d * hand.Counts[static_cast<size_t>(d - 1)] / 378;
    }

    int32_t Check(ScoreCategory c, const Keep& k) const {
        using V = ScoreValidator;
        const ScoreValidator::Counts& n = k.Counts;
        switch (c) {
            case ScoreCategory::OnePair:
                return V::CheckPairs(n, 1);
            case ScoreCategory::TwoPairs:
                return V::CheckPairs(n, 2);
            case ScoreCategory::ThreeOfAKind:
                return V::CheckOfAKind(n, 3, k.SumOfAllDice(), _type);
            case ScoreCategory::FourOfAKind:
                return V::CheckOfAKind(n, 4, k.SumOfAllDice(), _type);
            case ScoreCategory::SmallStraight:
                return V::CheckSmallStraight(n, _type);
            case ScoreCategory::LargeStraight:
                return V::CheckLargeStraight(n, _type);
            case ScoreCategory::FullHouse:
                return V::CheckFullHouse(n, _type);
            case ScoreCategory::Chance:
                return k.SumOfAllDice();
            case ScoreCategory::Yatzy:
                return V::CheckYatzy(n);
            default:
                // The upper categories are numbered 1 to 6, so the enum value is also the die
                // face.
                return V::CheckDigits(n, static_cast<int32_t>(c));
        }
    }

    // Values five dice as the best open category, including the bonus share. Only this valuation
    // adds that share; FinalResult compares plain scores.
    Result DieResult(const ScoreSheet& s, const std::array<int32_t, 5>& die) {
        _tempKeep.Set(die);
        // Categories skipped below keep their old slot contents, so a flag left from the previous
        // hand could let a filled category win.
        for (Result& r : _results) {
            r.Active = false;
        }
        _running = {};
        for (Result& r : _results) {
            const ScoreCategory c = r.Category;
            if (!Open(s, c)) {
                continue;
            }
            if ((c == ScoreCategory::OnePair || c == ScoreCategory::TwoPairs) &&
                _type != YatzyType::Yatzy) {
                continue;
            }
            int32_t v = Check(c, _tempKeep);
            if (IsUpperSection(c)) {
                v += DigitBonusValue(s, _tempKeep, static_cast<int32_t>(c));
            }
            r.Set(v, _running);
        }
        if (_running.ActiveCount == 0) {
            return Result(ScoreCategory::Undefined, 0);
        }
        // Several categories may share the largest value; the one listed first in kPriorityOrder
        // wins.
        for (ScoreCategory c : YatzyBot::kPriorityOrder) {
            for (const Result& r : _results) {
                if (r.Category == c && r.Active && r.Value == _running.LargestResult) {
                    return r;
                }
            }
        }
        return Result(ScoreCategory::Undefined, 0);
    }

    // Expected value of holding these dice: the plain average of DieResult over all outcomes for
    // the rest. Keeping none or all five returns 0, so neither can displace the starting choice in
    // BestKeepResult.
    Result KeepResult(const ScoreSheet& s, const Keep& hand) {
        const int32_t k = hand.Size();
        if (k == 0 || k == 5) {
            return Result(ScoreCategory::Undefined, 0);
        }
        std::array<int32_t, 5> die{};
        for (int32_t i = 0; i < k; ++i) {
            die[static_cast<size_t>(i)] = hand.Die[static_cast<size_t>(i)];
        }
        const auto& table = *DiceCombinations::Combinations(5 - k);
        double sum = 0;
        for (const auto& outcome : table) {
            for (size_t j = 0; j < outcome.size(); ++j) {
                // The held dice fill the first k places and stay put; each outcome overwrites only
                // the places after them.
                die[static_cast<size_t>(k) + j] = outcome[j];
            }
            sum += DieResult(s, die).Value;
        }
        Result r(ScoreCategory::Undefined, sum / static_cast<double>(table.size()));
        r.KeepInfo = &hand;
        return r;
    }

    Result BestKeepResult(const ScoreSheet& s, const DiceCup& cup) {
        _five = Keep::Create(cup);
        std::array<int32_t, 5> die{};
        for (size_t i = 0; i < 5; ++i) {
            die[i] = cup.Die[i].Digit;
        }
        Result now = DieResult(s, die);
        const ScoreCategory c = now.Category;
        // A finished straight, Yatzy or good full house is not broken up. Returning all five dice
        // as the keep makes Decide go on to the pick. In Yatzy 5 5 5 4 4 scores 23 and stops here,
        // while 4 4 4 5 5 scores 22 and is still weighed against re-rolls.
        if (now.Value > 0 &&
            (c == ScoreCategory::SmallStraight || c == ScoreCategory::LargeStraight ||
             c == ScoreCategory::Yatzy || (c == ScoreCategory::FullHouse && now.Value > 22))) {
            now.KeepInfo = &_five;
            return now;
        }
        Result best(ScoreCategory::Undefined, 0);
        best.KeepInfo = &_five;
        for (int32_t k = 0; k < 32; ++k) {
            Keep& hand = _keeps[static_cast<size_t>(k)];
            hand.Set(cup, k);
            const Result r = KeepResult(s, hand);
            // Strictly greater, so the lowest mask wins a tie, and if nothing beats 0 the keep of
            // all five stands. The pointer stays valid because later rounds refill other slots.
            if (r.Value > best.Value) {
                best.Value = r.Value;
                best.KeepInfo = &hand;
            }
        }
        return best;
    }

    Result FinalResult(const ScoreSheet& s, const DiceCup& cup) {
        using C = ScoreCategory;
        _five = Keep::Create(cup);
        const Keep& h = _five;
        if (Open(s, C::Yatzy) && Check(C::Yatzy, h) == 50)
            return Result(C::Yatzy, 50);
        if (Open(s, C::LargeStraight) && Check(C::LargeStraight, h) > 0)
            return Result(C::LargeStraight, Check(C::LargeStraight, h));
        if (Open(s, C::SmallStraight) && Check(C::SmallStraight, h) > 0)
            return Result(C::SmallStraight, Check(C::SmallStraight, h));
        // Scores here are multiples of the face, so these limits all ask for at least four equal
        // dice: three sixes make 18 and miss 19, four make 24. The same holds for 16, 13 and 10.
        if (Open(s, C::Sixes) && Check(C::Sixes, h) >= 19)
            return Result(C::Sixes, Check(C::Sixes, h));
        if (Open(s, C::Fives) && Check(C::Fives, h) >= 16)
            return Result(C::Fives, Check(C::Fives, h));
        if (Open(s, C::Fours) && Check(C::Fours, h) >= 13)
            return Result(C::Fours, Check(C::Fours, h));
        if (Open(s, C::Threes) && Check(C::Threes, h) >= 10)
            return Result(C::Threes, Check(C::Threes, h));

        std::vector<Result> candidates;
        // Chance is left out on purpose of this list and is tried only after the shortlist has
        // produced nothing.
        for (C c : {C::Ones, C::Twos, C::Threes, C::Fours, C::Fives, C::Sixes, C::OnePair,
                    C::TwoPairs, C::ThreeOfAKind, C::FourOfAKind, C::FullHouse}) {
            if ((c == C::OnePair || c == C::TwoPairs) && _type != YatzyType::Yatzy)
                continue;
            if (Open(s, c))
                candidates.emplace_back(c, Check(c, h));
        }
        // The shortlist depends on the order of the candidates, so the sort must be stable to keep
        // equal scores in the order listed above.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Result& a, const Result& b) { return a.Value > b.Value; });
        std::vector<C> shortList;
        if (!candidates.empty()) {
            double r =
                candidates[0].Value / ScoreValidator::CategoryMaxScore(candidates[0].Category);
            for (const Result& cand : candidates) {
                const double q = cand.Value / ScoreValidator::CategoryMaxScore(cand.Category);
                // The bar rises with each entry, so a lower score gets in only if it is at least
                // as close to its own maximum. For 3 3 2 2 1 on an empty Yatzy sheet, two pairs
                // opens with 10 / 22 = 0.45, threes fails with 6 / 15 = 0.40, and one pair joins
                // with 6 / 12 = 0.50.
                if (q >= r) {
                    shortList.push_back(cand.Category);
                    r = q;
                }
            }
        }
        // kPickOrder, not the ratio, decides between shortlisted categories, and those worth 0 are
        // passed over.
        for (C c : YatzyBot::kPickOrder) {
            const bool listed = std::find(shortList.begin(), shortList.end(), c) != shortList.end();
            if (listed && Check(c, h) > 0)
                return Result(c, Check(c, h));
        }
        if (Open(s, C::Chance))
            return Result(C::Chance, h.SumOfAllDice());
        // Nothing scores and Chance is taken, so the first open category in pick order is
        // scratched with 0.
        for (C c : YatzyBot::kPickOrder) {
            if ((c == C::OnePair || c == C::TwoPairs) && _type != YatzyType::Yatzy)
                continue;
            if (Open(s, c))
                return Result(c, 0);
        }
        return Result(C::Undefined, 0);
    }

    YatzyType _type;
    std::array<Result, 14> _results;
    std::array<Keep, 32> _keeps;
    Keep _tempKeep;
    // Overwritten by both BestKeepResult and FinalResult, so a result that points here is good
    // only until the next of those calls.
    Keep _five;
    RunningEvaluation _running;
};

}  // namespace Tesk::Testing
