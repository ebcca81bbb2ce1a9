#include "core/dice/SteerTargets.h"

#include <algorithm>

#include "core/score/ScoreValidator.h"

namespace Tesk {

int32_t SteerTargetIndex(ScoreCategory category) {
    for (size_t i = 0; i < kSteerTargets.size(); ++i) {
        if (kSteerTargets[i].Category == category) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t SteerChance(const SteerSettings& settings, int32_t userLevel, int32_t freeDice,
                    bool isBot) {
    const int32_t L = userLevel;
    const int32_t f = freeDice;
    const bool beginner = L <= 5;
    if (settings.Mode == Save::PlayMode::Solo || settings.Diff == Save::Difficulty::Easy) {
        if (isBot) {
            return 0;
        }
        // Fewer dice rolled, more help: the last die of a nearly made hand is the one that counts.
        return settings.Lucky ? (6 - f) * (beginner ? 12 - L : 6)
                              : (6 - f) * (beginner ? 11 - L : 5);
    }
    const bool hard = settings.Diff == Save::Difficulty::Hard;
    if (!isBot) {
        if (hard) {
            return (settings.Lucky ? (beginner ? 25 - L : 20) : (beginner ? 15 - L : 9)) - f;
        }
        // A lucky player's value grows with the dice rolled, unlike every other value.
        return settings.Lucky ? (beginner ? 20 - L : 15) + f : (beginner ? 16 - L : 10) - f;
    }
    const int32_t b = hard ? 10 : 8;
    int32_t a = L <= 4 ? 0 : (L <= 49 ? b - f : b);
    if (a != 0 && settings.Lucky) {
        a /= 2;
    }
    return a;
}

const std::array<uint8_t, 7776>& SteerTargetMasks(YatzyType type) {
    using Table = std::array<uint8_t, 7776>;
    static const std::array<Table, 2> tables = [] {
        std::array<Table, 2> built{};
        for (uint32_t code = 0; code < 7776; ++code) {
            ScoreValidator::Counts counts{};
            int32_t sum = 0;
            DecodeSteerValues(code, 5, [&](int32_t face) {
                ++counts[static_cast<size_t>(face - 1)];
                sum += face;
            });
            for (const YatzyType t : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
                uint8_t mask = 0;
                for (size_t i = 0; i < kSteerTargets.size(); ++i) {
                    if (ScoreValidator::Evaluate(kSteerTargets[i].Category, counts, sum, t) > 0) {
                        mask = static_cast<uint8_t>(mask | (1u << i));
                    }
                }
                built[static_cast<size_t>(t)][code] = mask;
            }
        }
        return built;
    }();
    return tables[type == YatzyType::Yahtzee ? 1 : 0];
}

size_t CandidateTable::Count(ScoreCategory category) const {
    const int32_t i = SteerTargetIndex(category);
    return i < 0 ? 0 : _count[static_cast<size_t>(i)];
}

bool CandidateTable::Empty() const {
    return std::ranges::all_of(_count, [](uint16_t n) { return n == 0; });
}

uint32_t CandidateTable::Code(size_t t, size_t i) const {
    if (_rolled == 5) {
        return _generated[t];
    }
    size_t seen = 0;
    for (uint32_t a = 0; a < _assignments; ++a) {
        seen += (_completes[a] >> t) & 1u;
        if (seen > i) {
            return a;
        }
    }
    return 0;
}

std::vector<int32_t> CandidateTable::Values(ScoreCategory category, size_t i) const {
    std::vector<int32_t> values;
    const int32_t t = SteerTargetIndex(category);
    if (t < 0 || i >= _count[static_cast<size_t>(t)]) {
        return values;
    }
    DecodeSteerValues(Code(static_cast<size_t>(t), i), _rolled,
                      [&](int32_t v) { values.push_back(v); });
    return values;
}

std::vector<std::vector<int32_t>> CandidateTable::AllValues(ScoreCategory category) const {
    std::vector<std::vector<int32_t>> all;
    const int32_t t = SteerTargetIndex(category);
    if (t < 0 || _count[static_cast<size_t>(t)] == 0) {
        return all;
    }
    const auto add = [&](uint32_t code) {
        auto& values = all.emplace_back();
        DecodeSteerValues(code, _rolled, [&](int32_t v) { values.push_back(v); });
    };
    if (_rolled == 5) {
        add(_generated[static_cast<size_t>(t)]);
        return all;
    }
    for (uint32_t a = 0; a < _assignments; ++a) {
        if (((_completes[a] >> t) & 1u) != 0) {
            add(a);
        }
    }
    return all;
}

void CandidateTable::Clear(int32_t rolled) {
    _count.fill(0);
    _assignments = 0;
    _rolled = rolled;
}

}  // namespace Tesk
