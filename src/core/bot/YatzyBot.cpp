#include "core/bot/YatzyBot.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <optional>
#include <utility>
#include <vector>

#include "core/bot/DiceCombinations.h"
#include "core/dice/DiceCup.h"
#include "core/score/ScoreSheet.h"
#include "core/score/ScoreValidator.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace Tesk {
namespace {

using Counts = ScoreValidator::Counts;

constexpr size_t kHands = 252;
// A multiple of every outcome count (126, 56, 21, 6), so means compare as scaled integers.
constexpr int32_t kCommonOutcomes = 504;
// A row of per-hand values, padded so that whole vectors cover it.
constexpr size_t kRow = 256;
using HandRow = std::array<uint8_t, kRow>;

int32_t UpperBonusOf(YatzyType type) {
    return type == YatzyType::Yatzy ? 50 : 35;
}

// The sub-multisets of one five-dice hand, the cup's, numbered in mixed radix: a face the cup
// shows n times is a digit of radix n + 1, so there are at most 2^5 = 32 of them. Every other
// hand falls into one of them by its intersection with the cup.
struct CupLattice {
    /// Code step of one die of face f; 0 for a face the cup does not show.
    std::array<uint8_t, 6> stride{};
    /// Per distinct face of the cup, in face order: its code step and its count.
    std::array<uint8_t, 5> dimStride{};
    std::array<uint8_t, 5> dimCount{};
    uint8_t dims = 0;
    uint8_t size = 0;
    /// Each hand's intersection with the cup, as a code.
    std::array<uint8_t, kHands> group{};
};

// Everything about the 252 distinct five-dice hands that does not depend on a sheet.
struct HandTables {
    // Points per variant, category (index = category value) and hand, as bytes (no category
    // scores above 50), category-major so the per-decision fill runs down contiguous rows.
    alignas(16) std::array<std::array<HandRow, 16>, 2> score{};
    // The same for the upper categories with the digit bonus of a sheet that can reach 63.
    alignas(16) std::array<std::array<HandRow, 7>, 2> scoreWithBonus{};
    // Five faces in cup order, as the sum of (face - 1) * 6^position -> hand index.
    std::array<uint8_t, 7776> handOfDice{};
    std::array<CupLattice, kHands> cups{};
    // Outcomes of re-rolling the rest when holding k dice (k = 1..4).
    std::array<int32_t, 5> outcomes{};
    // Dice held by keep mask k, and kCommonOutcomes / its outcome count (0 for masks 0 and 31).
    std::array<uint8_t, 32> heldDice{};
    std::array<int32_t, 32> scale{};
    // CategoryMaxScore per category value.
    std::array<double, 16> maxScore{};
};

CupLattice LatticeOf(const Counts& cup, const std::array<Counts, kHands>& counts) {
    CupLattice l;
    int32_t step = 1;
    for (size_t f = 0; f < 6; ++f) {
        if (cup[f] == 0) {
            continue;
        }
        l.stride[f] = static_cast<uint8_t>(step);
        l.dimStride[l.dims] = static_cast<uint8_t>(step);
        l.dimCount[l.dims] = static_cast<uint8_t>(cup[f]);
        ++l.dims;
        step *= cup[f] + 1;
    }
    l.size = static_cast<uint8_t>(step);
    for (size_t h = 0; h < kHands; ++h) {
        int32_t m = 0;
        for (size_t f = 0; f < 6; ++f) {
            m += std::min(counts[h][f], cup[f]) * l.stride[f];
        }
        l.group[h] = static_cast<uint8_t>(m);
    }
    return l;
}

// Every multiset of five faces once, as counts; its place here is its hand index.
std::array<Counts, kHands> AllHands() {
    std::array<Counts, kHands> hands{};
    size_t hand = 0;
    Counts c{};
    for (c[0] = 0; c[0] <= 5; ++c[0])
        for (c[1] = 0; c[0] + c[1] <= 5; ++c[1])
            for (c[2] = 0; c[0] + c[1] + c[2] <= 5; ++c[2])
                for (c[3] = 0; c[0] + c[1] + c[2] + c[3] <= 5; ++c[3])
                    for (c[4] = 0; c[0] + c[1] + c[2] + c[3] + c[4] <= 5; ++c[4]) {
                        c[5] = 5 - c[0] - c[1] - c[2] - c[3] - c[4];
                        hands[hand++] = c;
                    }
    return hands;
}

void FillScores(HandTables& t, size_t hand, const Counts& m) {
    int32_t sum = 0;
    for (int32_t f = 0; f < 6; ++f) {
        sum += (f + 1) * m[static_cast<size_t>(f)];
    }
    for (int32_t v = 0; v < 2; ++v) {
        const auto type = static_cast<YatzyType>(v);
        auto& score = t.score[static_cast<size_t>(v)];
        for (int32_t cat = 1; cat <= 15; ++cat) {
            score[static_cast<size_t>(cat)][hand] = static_cast<uint8_t>(
                ScoreValidator::Evaluate(static_cast<ScoreCategory>(cat), m, sum, type));
        }
        for (int32_t d = 1; d <= 6; ++d) {
            const int32_t n = m[static_cast<size_t>(d - 1)];
            const int32_t bonus = n >= 3 ? UpperBonusOf(type) * d * n / 378 : 0;
            t.scoreWithBonus[static_cast<size_t>(v)][static_cast<size_t>(d)][hand] =
                static_cast<uint8_t>(score[static_cast<size_t>(d)][hand] + bonus);
        }
    }
}

const HandTables& Tables() {
    static const HandTables tables = [] {
        HandTables t;
        const std::array<Counts, kHands> counts = AllHands();
        // Counts written in base 6 -> hand index, while the tables are built.
        auto countsCode = [](const Counts& c) {
            int32_t code = 0;
            for (size_t f = 6; f-- > 0;) {
                code = code * 6 + c[f];
            }
            return static_cast<size_t>(code);
        };
        std::vector<uint8_t> handOfCounts(46656, 0);
        for (size_t h = 0; h < kHands; ++h) {
            handOfCounts[countsCode(counts[h])] = static_cast<uint8_t>(h);
            FillScores(t, h, counts[h]);
            t.cups[h] = LatticeOf(counts[h], counts);
        }
        for (size_t code = 0; code < t.handOfDice.size(); ++code) {
            Counts dice{};
            for (size_t rest = code, i = 0; i < 5; ++i, rest /= 6) {
                ++dice[rest % 6];
            }
            t.handOfDice[code] = handOfCounts[countsCode(dice)];
        }
        for (int32_t k = 1; k <= 4; ++k) {
            t.outcomes[static_cast<size_t>(k)] =
                static_cast<int32_t>(DiceCombinations::Combinations(5 - k)->size());
        }
        for (uint32_t k = 0; k < 32; ++k) {
            t.heldDice[k] = static_cast<uint8_t>(std::popcount(k));
            if (k != 0 && k != 31) {
                const int32_t outcomes = t.outcomes[t.heldDice[k]];
                assert(kCommonOutcomes % outcomes == 0);
                t.scale[k] = kCommonOutcomes / outcomes;
            }
        }
        for (int32_t cat = 0; cat < 16; ++cat) {
            t.maxScore[static_cast<size_t>(cat)] =
                ScoreValidator::CategoryMaxScore(static_cast<ScoreCategory>(cat));
        }
        return t;
    }();
    return tables;
}

// Holding H and re-rolling the rest reaches every hand that contains H exactly once, so the
// sum over H's outcomes is the sum of the values of H's superset hands. Adds the hands up by
// what they share with the cup, then each group into all of its sub-multisets: sums[m] is then
// the outcome sum of holding sub-multiset m of the cup.
void SupersetSums(const CupLattice& lattice, const HandRow& values, std::array<int32_t, 32>& sums) {
    // Four interleaved tallies, so that neighbouring hands of one group do not wait on each
    // other's stores.
    constexpr size_t kTallies = 4;
    static_assert(kHands % kTallies == 0);
    std::array<std::array<int32_t, 32>, kTallies> tally{};
    for (size_t h = 0; h < kHands; h += kTallies) {
        for (size_t j = 0; j < kTallies; ++j) {
            tally[j][lattice.group[h + j]] += values[h + j];
        }
    }
    for (size_t m = 0; m < 32; ++m) {
        sums[m] = tally[0][m] + tally[1][m] + tally[2][m] + tally[3][m];
    }
    for (size_t d = 0; d < lattice.dims; ++d) {
        const size_t step = lattice.dimStride[d];
        const size_t count = lattice.dimCount[d];
        for (size_t base = 0; base < lattice.size; base += step * (count + 1)) {
            for (size_t digit = count; digit-- > 0;) {
                for (size_t i = 0; i < step; ++i) {
                    sums[base + digit * step + i] += sums[base + (digit + 1) * step + i];
                }
            }
        }
    }
}

// The hand index of five faces; none when a face is outside 1..6.
std::optional<size_t> HandOf(const std::array<int32_t, 5>& die) {
    size_t code = 0;
    for (size_t i = 5; i-- > 0;) {
        if (die[i] < 1 || die[i] > 6) {
            return std::nullopt;
        }
        code = code * 6 + static_cast<size_t>(die[i] - 1);
    }
    return Tables().handOfDice[code];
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

uint32_t YatzyBot::OpenMask(const ScoreSheet& scoreSheet) const {
    uint32_t open = 0;
    for (ScoreCategory c : kResultCategories) {
        if (Considers(scoreSheet, c)) {
            open |= 1u << static_cast<uint32_t>(c);
        }
    }
    return open;
}

void YatzyBot::FillHandValues(uint32_t open, bool bonus) {
    const HandTables& t = Tables();
    const auto v = static_cast<size_t>(Type);
    std::array<const uint8_t*, 14> rows;
    size_t count = 0;
    for (ScoreCategory c : kResultCategories) {
        const auto i = static_cast<size_t>(c);
        if ((open & (1u << i)) != 0) {
            rows[count++] =
                (IsUpperSection(c) && bonus ? t.scoreWithBonus[v][i] : t.score[v][i]).data();
        }
    }
    // Values are never negative and an evaluation with nothing open is worth 0. Sixteen hands
    // to a vector: a row is sixteen unsigned byte maxima, which both SSE2 and NEON have.
#if defined(__SSE2__)
    constexpr size_t kVectors = kRow / 16;
    // A plain array: std::array would drop the vector type's alignment attributes.
    __m128i best[kVectors];
    for (__m128i& b : best) {
        b = _mm_setzero_si128();
    }
    for (size_t r = 0; r < count; ++r) {
        const auto* row = reinterpret_cast<const __m128i*>(rows[r]);
        for (size_t b = 0; b < kVectors; ++b) {
            best[b] = _mm_max_epu8(best[b], _mm_loadu_si128(row + b));
        }
    }
    auto* out = reinterpret_cast<__m128i*>(_handValues.data());
    for (size_t b = 0; b < kVectors; ++b) {
        _mm_storeu_si128(out + b, best[b]);
    }
#elif defined(__ARM_NEON)
    constexpr size_t kVectors = kRow / 16;
    uint8x16_t best[kVectors];
    for (uint8x16_t& b : best) {
        b = vdupq_n_u8(0);
    }
    for (size_t r = 0; r < count; ++r) {
        for (size_t b = 0; b < kVectors; ++b) {
            best[b] = vmaxq_u8(best[b], vld1q_u8(rows[r] + b * 16));
        }
    }
    for (size_t b = 0; b < kVectors; ++b) {
        vst1q_u8(_handValues.data() + b * 16, best[b]);
    }
#else
    _handValues.fill(0);
    for (size_t r = 0; r < count; ++r) {
        for (size_t h = 0; h < kRow; ++h) {
            _handValues[h] = std::max(_handValues[h], rows[r][h]);
        }
    }
#endif
}

Result YatzyBot::CupBest(size_t cup, uint32_t open, bool bonus) const {
    const HandTables& t = Tables();
    const auto v = static_cast<size_t>(Type);
    auto value = [&](ScoreCategory c) -> int32_t {
        const auto i = static_cast<size_t>(c);
        return IsUpperSection(c) && bonus ? t.scoreWithBonus[v][i][cup] : t.score[v][i][cup];
    };
    int32_t largest = 0;
    for (ScoreCategory c : kResultCategories) {
        if ((open & (1u << static_cast<uint32_t>(c))) != 0) {
            largest = std::max(largest, value(c));
        }
    }
    if (largest > 0) {
        for (ScoreCategory c : kPriorityOrder) {
            if ((open & (1u << static_cast<uint32_t>(c))) != 0 && value(c) == largest) {
                return Result(c, largest);
            }
        }
    }
    return Result(ScoreCategory::Undefined, 0.0);
}

Result& YatzyBot::BestKeepResult(const ScoreSheet& scoreSheet, const DiceCup& diceCup) {
    for (size_t i = 0; i < 5; ++i) {
        _die[i] = diceCup.Die[i].Digit;
    }
    _cupHand.Set(_die);
    _best = Result(ScoreCategory::Undefined, 0.0);
    _best.KeepInfo = &_cupHand;
    const std::optional<size_t> cupHand = HandOf(_die);
    if (!cupHand) {
        return _best;  // a cup that has not rolled has nothing to search: pick
    }

    const HandTables& t = Tables();
    const size_t cup = *cupHand;
    const uint32_t open = OpenMask(scoreSheet);
    const bool bonus = BonusReachable(scoreSheet);

    // The stop rule, on the cup's own best category.
    const Result now = CupBest(cup, open, bonus);
    const ScoreCategory c = now.Category;
    if (now.Value > 0 &&
        (c == ScoreCategory::SmallStraight || c == ScoreCategory::LargeStraight ||
         c == ScoreCategory::Yatzy || (c == ScoreCategory::FullHouse && now.Value > 22))) {
        _best = now;
        _best.KeepInfo = &_cupHand;
        return _best;
    }

    FillHandValues(open, bonus);
    const CupLattice& lattice = t.cups[cup];
    std::array<int32_t, 32> sums;
    SupersetSums(lattice, _handValues, sums);

    // Means compared exactly, as sums scaled to the common outcome count 504 (126, 56, 21 and 6
    // all divide it); ties keep the lower mask. Masks 0 and 31 re-roll nothing and are worth 0,
    // so they never win.
    std::array<size_t, 32> code;
    code[0] = 0;
    uint32_t bestMask = 0;
    int32_t bestScaled = 0;
    for (uint32_t k = 1; k < 31; ++k) {
        const auto low = static_cast<size_t>(std::countr_zero(k));
        code[k] = code[k & (k - 1)] + lattice.stride[static_cast<size_t>(_die[low] - 1)];
        const int32_t scaled = sums[code[k]] * t.scale[k];
        if (scaled > bestScaled) {
            bestScaled = scaled;
            bestMask = k;
        }
    }
    if (bestMask != 0) {
        Keep& hand = _keeps[bestMask];
        hand.Set(diceCup, static_cast<int32_t>(bestMask));
        _best.Value = static_cast<double>(sums[code[bestMask]]) /
                      static_cast<double>(t.outcomes[t.heldDice[bestMask]]);
        _best.KeepInfo = &hand;
    }
    return _best;
}

int32_t YatzyBot::CupScore(ScoreCategory category) const {
    return _cupScores[static_cast<size_t>(category)];
}

ScoreCategory YatzyBot::StandoutCategory(uint32_t openMask) const {
    auto open = [&](ScoreCategory cat) {
        return (openMask & (1u << static_cast<uint32_t>(cat))) != 0;
    };
    if (open(ScoreCategory::Yatzy) && CupScore(ScoreCategory::Yatzy) > 0) {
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

ScoreCategory YatzyBot::BestRatioCategory(uint32_t openMask) const {
    static constexpr ScoreCategory kCandidates[] = {
        ScoreCategory::Ones,        ScoreCategory::Twos,      ScoreCategory::Threes,
        ScoreCategory::Fours,       ScoreCategory::Fives,     ScoreCategory::Sixes,
        ScoreCategory::OnePair,     ScoreCategory::TwoPairs,  ScoreCategory::ThreeOfAKind,
        ScoreCategory::FourOfAKind, ScoreCategory::FullHouse,
    };
    std::array<Result, 11> candidates;
    size_t count = 0;
    for (ScoreCategory cat : kCandidates) {
        if ((openMask & (1u << static_cast<uint32_t>(cat))) != 0) {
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
    const auto& maxScore = Tables().maxScore;
    auto ratio = [&](const Result& r) {
        return r.Value / maxScore[static_cast<size_t>(r.Category)];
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

const Result& YatzyBot::FallbackResult(const ScoreSheet& scoreSheet, uint32_t openMask) {
    auto pick = [&](ScoreCategory cat, int32_t value) -> const Result& {
        _final = Result(cat, value);
        _final.KeepInfo = &_cupHand;
        return _final;
    };
    if (!scoreSheet.IsScoreRecorded(ScoreCategory::Chance)) {
        return pick(ScoreCategory::Chance, CupScore(ScoreCategory::Chance));
    }
    for (ScoreCategory cat : kPickOrder) {
        if ((openMask & (1u << static_cast<uint32_t>(cat))) != 0) {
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
    const std::optional<size_t> hand = HandOf(_die);
    for (int32_t cat = 1; cat <= 15; ++cat) {
        const auto i = static_cast<size_t>(cat);
        // A cup that has not rolled shows faces outside 1..6, which no table holds.
        _cupScores[i] =
            hand ? Tables().score[static_cast<size_t>(Type)][i][*hand]
                 : ScoreValidator::Evaluate(static_cast<ScoreCategory>(cat), _cupHand.Counts,
                                            _cupHand.SumOfAllDice(), Type);
    }
    const uint32_t open = OpenMask(scoreSheet);
    ScoreCategory chosen = StandoutCategory(open);
    if (chosen == ScoreCategory::Undefined) {
        chosen = BestRatioCategory(open);
    }
    if (chosen == ScoreCategory::Undefined) {
        return FallbackResult(scoreSheet, open);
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
