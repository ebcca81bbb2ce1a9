#include "core/score/ScoreValidator.h"

namespace Tesk {
namespace {

bool Has(const ScoreValidator::Counts& c, int32_t face) {
    return c[static_cast<size_t>(face - 1)] > 0;
}

bool HasRun(const ScoreValidator::Counts& c, int32_t from, int32_t to) {
    for (int32_t f = from; f <= to; ++f) {
        if (!Has(c, f)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int32_t ScoreValidator::CheckDigits(const Counts& c, int32_t digit) {
    return digit * c[static_cast<size_t>(digit - 1)];
}

int32_t ScoreValidator::CheckPairs(const Counts& c, int32_t pairCount) {
    int32_t sum = 0;
    int32_t pairs = 0;
    for (int32_t face = 6; face >= 1; --face) {
        if (c[static_cast<size_t>(face - 1)] >= 2) {
            sum += 2 * face;
            if (++pairs == pairCount) {
                return sum;
            }
        }
    }
    return 0;
}

int32_t ScoreValidator::CheckOfAKind(const Counts& c, int32_t count, int32_t sum, YatzyType type) {
    for (int32_t face = 6; face >= 1; --face) {
        if (c[static_cast<size_t>(face - 1)] >= count) {
            return type == YatzyType::Yatzy ? count * face : sum;
        }
    }
    return 0;
}

int32_t ScoreValidator::CheckSmallStraight(const Counts& c, YatzyType type) {
    if (type == YatzyType::Yatzy) {
        return HasRun(c, 1, 5) ? 15 : 0;
    }
    return HasRun(c, 1, 4) || HasRun(c, 2, 5) || HasRun(c, 3, 6) ? 30 : 0;
}

int32_t ScoreValidator::CheckLargeStraight(const Counts& c, YatzyType type) {
    if (type == YatzyType::Yatzy) {
        return HasRun(c, 2, 6) ? 20 : 0;
    }
    return HasRun(c, 1, 5) || HasRun(c, 2, 6) ? 40 : 0;
}

int32_t ScoreValidator::CheckFullHouse(const Counts& c, YatzyType type) {
    int32_t three = 0;
    int32_t two = 0;
    for (int32_t face = 1; face <= 6; ++face) {
        const int32_t n = c[static_cast<size_t>(face - 1)];
        if (n == 3) {
            three = face;
        } else if (n == 2) {
            two = face;
        }
    }
    if (three == 0 || two == 0) {
        return 0;
    }
    return type == YatzyType::Yatzy ? 3 * three + 2 * two : 25;
}

int32_t ScoreValidator::CheckYatzy(const Counts& c) {
    for (int32_t n : c) {
        if (n == 5) {
            return 50;
        }
    }
    return 0;
}

int32_t ScoreValidator::Evaluate(ScoreCategory category, const Counts& c, int32_t sum,
                                 YatzyType type) {
    switch (category) {
        case ScoreCategory::Ones:
        case ScoreCategory::Twos:
        case ScoreCategory::Threes:
        case ScoreCategory::Fours:
        case ScoreCategory::Fives:
        case ScoreCategory::Sixes:
            return CheckDigits(c, static_cast<int32_t>(category));
        case ScoreCategory::OnePair:
            return CheckPairs(c, 1);
        case ScoreCategory::TwoPairs:
            return CheckPairs(c, 2);
        case ScoreCategory::ThreeOfAKind:
            return CheckOfAKind(c, 3, sum, type);
        case ScoreCategory::FourOfAKind:
            return CheckOfAKind(c, 4, sum, type);
        case ScoreCategory::SmallStraight:
            return CheckSmallStraight(c, type);
        case ScoreCategory::LargeStraight:
            return CheckLargeStraight(c, type);
        case ScoreCategory::FullHouse:
            return CheckFullHouse(c, type);
        case ScoreCategory::Chance:
            return sum;
        case ScoreCategory::Yatzy:
            return CheckYatzy(c);
        case ScoreCategory::Undefined:
            break;
    }
    return 0;
}

int32_t ScoreValidator::CategoryMaxScore(ScoreCategory category) {
    static constexpr int32_t kMax[15] = {5, 10, 15, 20, 25, 30, 12, 22, 18, 24, 15, 20, 28, 30, 50};
    const auto i = static_cast<int32_t>(category);
    return i >= 1 && i <= 15 ? kMax[i - 1] : 0;
}

}  // namespace Tesk
