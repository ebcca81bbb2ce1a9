#include "core/bot/YatzyBot.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "core/bot/DiceCombinations.h"
#include "core/dice/DiceCup.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"

namespace Tesk {
namespace {

using Counts = ScoreValidator::Counts;

constexpr int32_t kPow6[7] = {1, 6, 36, 216, 1296, 7776, 46656};

int32_t CodeOf(const Counts& c) {
    int32_t code = 0;
    for (int32_t f = 0; f < 6; ++f) {
        code += c[static_cast<size_t>(f)] * kPow6[f];
    }
    return code;
}

int32_t UpperBonusOf(YatzyType type) {
    return type == YatzyType::Yatzy ? 50 : 35;
}

// Everything about the 252 distinct five-dice hands that does not depend on a sheet.
struct HandTables {
    std::array<Counts, 252> counts{};
    // Points per variant, category (index = category value) and hand; category-major so the
    // per-decision fill runs down contiguous rows.
    std::array<std::array<std::array<int32_t, 252>, 16>, 2> score{};
    // The same for the upper categories with the digit bonus of a sheet that can reach 63.
    std::array<std::array<std::array<int32_t, 252>, 7>, 2> scoreWithBonus{};
    // Counts code of any multiset of up to five faces -> its id (-1 for no multiset).
    std::vector<int16_t> idByCode;
    // Five-dice hands: id -> hand index 0..251 (-1 for smaller multisets).
    std::vector<int16_t> handById;
    // Held multisets of one to four dice: id -> the hand index of every re-roll outcome, in the
    // order of the outcome table.
    std::vector<std::vector<int16_t>> outcomesById;
};

const HandTables& Tables() {
    static const HandTables tables = [] {
        HandTables t;
        t.idByCode.assign(static_cast<size_t>(kPow6[6]), -1);
        std::vector<Counts> multisets;
        // Every multiset of 0..5 faces.
        Counts c{};
        for (c[0] = 0; c[0] <= 5; ++c[0])
            for (c[1] = 0; c[0] + c[1] <= 5; ++c[1])
                for (c[2] = 0; c[0] + c[1] + c[2] <= 5; ++c[2])
                    for (c[3] = 0; c[0] + c[1] + c[2] + c[3] <= 5; ++c[3])
                        for (c[4] = 0; c[0] + c[1] + c[2] + c[3] + c[4] <= 5; ++c[4])
                            for (c[5] = 0; c[0] + c[1] + c[2] + c[3] + c[4] + c[5] <= 5; ++c[5]) {
                                t.idByCode[static_cast<size_t>(CodeOf(c))] =
                                    static_cast<int16_t>(multisets.size());
                                multisets.push_back(c);
                            }
        t.handById.assign(multisets.size(), -1);
        int16_t hand = 0;
        for (size_t id = 0; id < multisets.size(); ++id) {
            const Counts& m = multisets[id];
            int32_t size = 0;
            int32_t sum = 0;
            for (int32_t f = 0; f < 6; ++f) {
                size += m[static_cast<size_t>(f)];
                sum += (f + 1) * m[static_cast<size_t>(f)];
            }
            if (size != 5) {
                continue;
            }
            t.handById[id] = hand;
            t.counts[static_cast<size_t>(hand)] = m;
            for (int32_t v = 0; v < 2; ++v) {
                const auto type = static_cast<YatzyType>(v);
                auto& score = t.score[static_cast<size_t>(v)];
                for (int32_t cat = 1; cat <= 15; ++cat) {
                    score[static_cast<size_t>(cat)][static_cast<size_t>(hand)] =
                        ScoreValidator::Evaluate(static_cast<ScoreCategory>(cat), m, sum, type);
                }
                for (int32_t d = 1; d <= 6; ++d) {
                    const int32_t n = m[static_cast<size_t>(d - 1)];
                    const int32_t bonus = n >= 3 ? UpperBonusOf(type) * d * n / 378 : 0;
                    t.scoreWithBonus[static_cast<size_t>(v)][static_cast<size_t>(d)]
                                    [static_cast<size_t>(hand)] =
                        score[static_cast<size_t>(d)][static_cast<size_t>(hand)] + bonus;
                }
            }
            ++hand;
        }
        t.outcomesById.resize(multisets.size());
        for (size_t id = 0; id < multisets.size(); ++id) {
            const Counts& held = multisets[id];
            int32_t size = 0;
            for (int32_t n : held) {
                size += n;
            }
            const DiceCombinations::Table* outcomes = DiceCombinations::Combinations(5 - size);
            if (size == 0 || outcomes == nullptr) {
                continue;
            }
            for (const std::vector<int32_t>& outcome : *outcomes) {
                Counts all = held;
                for (int32_t face : outcome) {
                    ++all[static_cast<size_t>(face - 1)];
                }
                const int16_t allId = t.idByCode[static_cast<size_t>(CodeOf(all))];
                t.outcomesById[id].push_back(t.handById[static_cast<size_t>(allId)]);
            }
        }
        return t;
    }();
    return tables;
}

bool IsFiveOfAKind(const Counts& c) {
    return ScoreValidator::CheckYatzy(c) > 0;
}

}  // namespace

YatzyBot::YatzyBot(YatzyType type) : Type(type) {
    for (size_t i = 0; i < _results.size(); ++i) {
        _results[i] = Result(kResultCategories[i], 0.0);
    }
    for (int32_t k = 0; k < 32; ++k) {
        _keeps[static_cast<size_t>(k)] = Keep::Create(k);
    }
    _tempKeep = Keep::CreateTempKeep();
    _cupHand = Keep::CreateTempKeep();
    DiceCombinations::Initialize();
    (void)Tables();
}

bool YatzyBot::Considers(const ScoreSheet& scoreSheet, ScoreCategory c) const {
    if (scoreSheet.IsScoreRecorded(c)) {
        return false;
    }
    return Type == YatzyType::Yatzy ||
           (c != ScoreCategory::OnePair && c != ScoreCategory::TwoPairs);
}

bool YatzyBot::BonusReachable(const ScoreSheet& scoreSheet) const {
    int32_t reach = 0;
    for (int32_t d = 1; d <= 6; ++d) {
        const auto c = static_cast<ScoreCategory>(d);
        reach += scoreSheet.IsScoreRecorded(c) ? scoreSheet.GetRecordedScore(c) : 6 * d;
    }
    return reach >= 63;
}

int32_t YatzyBot::DigitBonusValue(const ScoreSheet& scoreSheet, const Keep& hand, int32_t d) const {
    if (!BonusReachable(scoreSheet)) {
        return 0;
    }
    const int32_t n = hand.Counts[static_cast<size_t>(d - 1)];
    if (n < 3) {
        return 0;
    }
    return UpperBonusOf(Type) * d * n / 378;
}

const Result& YatzyBot::DieResult(const ScoreSheet& scoreSheet, const std::array<int32_t, 5>& die) {
    _tempKeep.Set(die);
    for (Result& r : _results) {
        r.Active = false;
    }
    _running = {};
    const int32_t sum = _tempKeep.SumOfAllDice();
    for (Result& r : _results) {
        if (!Considers(scoreSheet, r.Category)) {
            continue;
        }
        int32_t value = ScoreValidator::Evaluate(r.Category, _tempKeep.Counts, sum, Type);
        if (IsUpperSection(r.Category)) {
            value += DigitBonusValue(scoreSheet, _tempKeep, static_cast<int32_t>(r.Category));
        }
        r.Set(value, _running);
    }
    if (_running.ActiveCount == 0) {
        _undefined = Result(ScoreCategory::Undefined, 0.0);
        return _undefined;
    }
    for (ScoreCategory c : kPriorityOrder) {
        const auto it = std::ranges::find(kResultCategories, c);
        const Result& r = _results[static_cast<size_t>(it - kResultCategories.begin())];
        if (r.Active && r.Value == _running.LargestResult) {
            return r;
        }
    }
    return _undefined;  // unreachable: the largest value belongs to an active result
}

void YatzyBot::FillHandValues(const ScoreSheet& scoreSheet) {
    const HandTables& t = Tables();
    const auto v = static_cast<size_t>(Type);
    const bool bonus = BonusReachable(scoreSheet);
    // Values are never negative and an evaluation with nothing open is worth 0.
    _handValues.fill(0);
    for (ScoreCategory c : kResultCategories) {
        if (!Considers(scoreSheet, c)) {
            continue;
        }
        const auto i = static_cast<size_t>(c);
        const auto& row = IsUpperSection(c) && bonus ? t.scoreWithBonus[v][i] : t.score[v][i];
        for (size_t h = 0; h < 252; ++h) {
            _handValues[h] = std::max(_handValues[h], row[h]);
        }
    }
}

Result& YatzyBot::BestKeepResult(const ScoreSheet& scoreSheet, const DiceCup& diceCup) {
    for (size_t i = 0; i < 5; ++i) {
        _die[i] = diceCup.Die[i].Digit;
    }
    _cupHand.Set(_die);
    const Result& now = DieResult(scoreSheet, _die);
    const bool stop =
        now.Value > 0 &&
        (now.Category == ScoreCategory::SmallStraight ||
         now.Category == ScoreCategory::LargeStraight || now.Category == ScoreCategory::Yatzy ||
         (now.Category == ScoreCategory::FullHouse && now.Value > 22));
    if (stop) {
        _best = now;
        _best.KeepInfo = &_cupHand;
        return _best;
    }

    _best = Result(ScoreCategory::Undefined, 0.0);
    _best.KeepInfo = &_cupHand;
    FillHandValues(scoreSheet);
    if (++_decision == 0) {  // wrapped: forget every stamp rather than trust an old one
        _meanStamp.fill(0);
        _decision = 1;
    }

    const HandTables& t = Tables();
    int32_t bestMask = -1;
    for (int32_t k = 1; k < 31; ++k) {
        int32_t code = 0;
        for (int32_t n = 0; n < 5; ++n) {
            if ((k & (1 << n)) != 0) {
                code += kPow6[_die[static_cast<size_t>(n)] - 1];
            }
        }
        // Masks that hold the same faces share one mean, worked out once per decision.
        const auto id = static_cast<size_t>(t.idByCode[static_cast<size_t>(code)]);
        if (_meanStamp[id] != _decision) {
            const auto& outcomes = t.outcomesById[id];
            int32_t sum = 0;
            for (int16_t hand : outcomes) {
                sum += _handValues[static_cast<size_t>(hand)];
            }
            _means[id] = static_cast<double>(sum) / static_cast<double>(outcomes.size());
            _meanStamp[id] = _decision;
        }
        const double mean = _means[id];
        if (mean > _best.Value) {
            _best.Value = mean;
            bestMask = k;
        }
    }
    if (bestMask >= 0) {
        Keep& hand = _keeps[static_cast<size_t>(bestMask)];
        hand.Set(diceCup, bestMask);
        _best.KeepInfo = &hand;
    }
    return _best;
}

int32_t YatzyBot::CupScore(ScoreCategory category) const {
    return ScoreValidator::Evaluate(category, _cupHand.Counts, _cupHand.SumOfAllDice(), Type);
}

ScoreCategory YatzyBot::StandoutCategory(const ScoreSheet& scoreSheet) const {
    auto open = [&](ScoreCategory cat) { return !scoreSheet.IsScoreRecorded(cat); };
    if (open(ScoreCategory::Yatzy) && IsFiveOfAKind(_cupHand.Counts)) {
        return ScoreCategory::Yatzy;
    }
    for (ScoreCategory straight : {ScoreCategory::LargeStraight, ScoreCategory::SmallStraight}) {
        if (open(straight) && CupScore(straight) > 0) {
            return straight;
        }
    }
    static constexpr std::pair<ScoreCategory, int32_t> kStrongUpper[] = {
        {ScoreCategory::Sixes, 19},
        {ScoreCategory::Fives, 16},
        {ScoreCategory::Fours, 13},
        {ScoreCategory::Threes, 10},
    };
    for (const auto& [cat, least] : kStrongUpper) {
        if (open(cat) && CupScore(cat) >= least) {
            return cat;
        }
    }
    return ScoreCategory::Undefined;
}

ScoreCategory YatzyBot::BestRatioCategory(const ScoreSheet& scoreSheet) const {
    static constexpr ScoreCategory kCandidates[] = {
        ScoreCategory::Ones,        ScoreCategory::Twos,      ScoreCategory::Threes,
        ScoreCategory::Fours,       ScoreCategory::Fives,     ScoreCategory::Sixes,
        ScoreCategory::OnePair,     ScoreCategory::TwoPairs,  ScoreCategory::ThreeOfAKind,
        ScoreCategory::FourOfAKind, ScoreCategory::FullHouse,
    };
    std::array<Result, 11> candidates;
    size_t count = 0;
    for (ScoreCategory cat : kCandidates) {
        if (Considers(scoreSheet, cat)) {
            // Insert after every candidate of an equal or higher score: a stable sort.
            Result r(cat, CupScore(cat));
            size_t at = count;
            while (at > 0 && candidates[at - 1].Value < r.Value) {
                candidates[at] = candidates[at - 1];
                --at;
            }
            candidates[at] = r;
            ++count;
        }
    }
    if (count == 0) {
        return ScoreCategory::Undefined;
    }

    // Short-list every candidate whose share of its category's best score is at least that
    // of every higher-scoring one before it.
    std::array<bool, 16> shortList{};
    auto ratio = [](const Result& r) {
        return r.Value / ScoreValidator::CategoryMaxScore(r.Category);
    };
    double r = ratio(candidates[0]);
    for (size_t i = 0; i < count; ++i) {
        const double q = ratio(candidates[i]);
        if (q >= r) {
            shortList[static_cast<size_t>(candidates[i].Category)] = true;
            r = q;
        }
    }
    for (ScoreCategory cat : kPickOrder) {
        if (shortList[static_cast<size_t>(cat)] && CupScore(cat) > 0) {
            return cat;
        }
    }
    return ScoreCategory::Undefined;
}

const Result& YatzyBot::FallbackResult(const ScoreSheet& scoreSheet) {
    auto pick = [&](ScoreCategory cat, int32_t value) -> const Result& {
        _final = Result(cat, value);
        _final.KeepInfo = &_cupHand;
        return _final;
    };
    if (!scoreSheet.IsScoreRecorded(ScoreCategory::Chance)) {
        return pick(ScoreCategory::Chance, _cupHand.SumOfAllDice());
    }
    for (ScoreCategory cat : kPickOrder) {
        if (Considers(scoreSheet, cat)) {
            return pick(cat, 0);
        }
    }
    _undefined = Result(ScoreCategory::Undefined, 0.0);
    return _undefined;
}

const Result& YatzyBot::FinalResult(const ScoreSheet& scoreSheet, const DiceCup& diceCup) {
    for (size_t i = 0; i < 5; ++i) {
        _die[i] = diceCup.Die[i].Digit;
    }
    _cupHand.Set(_die);
    ScoreCategory chosen = StandoutCategory(scoreSheet);
    if (chosen == ScoreCategory::Undefined) {
        chosen = BestRatioCategory(scoreSheet);
    }
    if (chosen == ScoreCategory::Undefined) {
        return FallbackResult(scoreSheet);
    }
    _final = Result(chosen, CupScore(chosen));
    _final.KeepInfo = nullptr;
    return _final;
}

const Result& YatzyBot::Decide(const ScoreSheet& scoreSheet, const DiceCup& diceCup) {
    if (diceCup.RollCount > 0) {
        Result& best = BestKeepResult(scoreSheet, diceCup);
        if (best.KeepInfo != nullptr && best.KeepInfo->Size() < 5) {
            best.Type = ResultType::Reroll;
            return best;
        }
    }
    const Result& final = FinalResult(scoreSheet, diceCup);
    // The final result may be the shared `_undefined`; only the bot's own records are written.
    if (&final == &_final) {
        _final.Type = ResultType::Pick;
        return _final;
    }
    _undefined.Type = ResultType::Pick;
    return _undefined;
}

}  // namespace Tesk
