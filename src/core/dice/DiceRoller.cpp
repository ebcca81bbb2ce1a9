#include "core/dice/DiceRoller.h"

#include <algorithm>
#include <bit>

#include "core/dice/DiceCup.h"
#include "core/save/SaveGame.h"
#include "core/score/ScoreSheet.h"

namespace Tesk {
namespace {

// The only target set this game has.
constexpr int32_t kTargetSet = 1;

uint8_t OpenTargets(const ScoreSheet& scoreSheet) {
    uint8_t open = 0;
    for (size_t i = 0; i < kSteerTargets.size(); ++i) {
        if (!scoreSheet.IsScoreRecorded(kSteerTargets[i].Category)) {
            open = static_cast<uint8_t>(open | (1u << i));
        }
    }
    return open;
}

uint16_t Encode(const DiceRoller::Values& values) {
    uint32_t code = 0;
    for (int32_t v : values) {
        code = code * 6 + static_cast<uint32_t>(v - 1);
    }
    return static_cast<uint16_t>(code);
}

}  // namespace

DiceRoller::Values DiceRoller::RegularRoll() {
    if (!RandomRoll) {
        return Rolls;
    }
    Values values{};
    for (int32_t& v : values) {
        v = _random.Range(1, 7);
    }
    return values;
}

SteerSettings DiceRoller::SettingsFromSaveGame() {
    SteerSettings settings;
    if (Save::SaveGame* store = Save::SaveGame::Instance()) {
        settings.Mode = store->GameData().PlayModeType;
        settings.Diff = store->GameData().Diff;
        settings.Lucky = store->PlayerData().Lucky;
    }
    return settings;
}

std::optional<DiceRoller::Values> DiceRoller::HocusPocus(const DiceCup& diceCup, int32_t type,
                                                         const ScoreSheet& scoreSheet,
                                                         int32_t userLevel, bool isBot) {
    const SteerSettings settings = Settings ? Settings() : SettingsFromSaveGame();
    return HocusPocus(diceCup, type, scoreSheet, userLevel, isBot, settings);
}

std::optional<DiceRoller::Values> DiceRoller::HocusPocus(const DiceCup& diceCup, int32_t type,
                                                         const ScoreSheet& scoreSheet,
                                                         int32_t userLevel, bool isBot,
                                                         const SteerSettings& settings) {
    if (settings.IsTutorial) {
        return std::nullopt;
    }
    const int32_t freeDice = diceCup.FreeDieCount();
    if (freeDice == 0) {
        return std::nullopt;
    }
    const int32_t a = SteerChance(settings, userLevel, freeDice, isBot);
    // The chance test comes first so that an unsteered roll costs no search.
    if (a < _random.Range(0, 100)) {
        return std::nullopt;
    }
    return SteeredValues(diceCup, type, scoreSheet);
}

std::optional<DiceRoller::Values> DiceRoller::SteeredValues(const DiceCup& diceCup, int32_t type,
                                                            const ScoreSheet& scoreSheet) {
    BestScoreListValues(diceCup, type, scoreSheet);
    _tickets.clear();
    for (const SteerTarget& target : kSteerTargets) {
        if (_table.Has(target.Category)) {
            _tickets.insert(_tickets.end(), static_cast<size_t>(target.Tickets),
                            target.TicketValue);
        }
    }
    if (_tickets.empty()) {
        return std::nullopt;
    }
    Shuffle(_tickets);
    Shuffle(_tickets);
    std::vector<uint16_t>& candidates = _table._codes[static_cast<size_t>(_tickets[0] - 1)];
    Shuffle(candidates);

    std::array<int32_t, 5> chosen{};
    size_t next = 0;
    DecodeSteerValues(candidates[0], _table._rolled, [&](int32_t v) { chosen[next++] = v; });
    Values result{};
    next = 0;
    for (size_t i = 0; i < 5; ++i) {
        const DiceUI& die = diceCup.Die[i];
        result[i] = die.IsLocked() ? die.Digit : chosen[next++];
    }
    return result;
}

const CandidateTable& DiceRoller::BestScoreListValues(const DiceCup& diceCup, int32_t type,
                                                      const ScoreSheet& scoreSheet) {
    const int32_t rolled = diceCup.FreeDieCount();
    _table.Clear(rolled);
    if (type != kTargetSet || rolled == 0) {
        return _table;
    }
    if (rolled == 5) {
        ScoreFilter(_table, scoreSheet);
    } else {
        ScoreFilter(diceCup, _table, scoreSheet);
    }
    return _table;
}

void DiceRoller::ScoreFilter(CandidateTable& table, const ScoreSheet& scoreSheet) {
    for (ScoreCategory category : kCandidateOrder) {
        if (scoreSheet.IsScoreRecorded(category)) {
            continue;
        }
        Values hand{};
        switch (category) {
            case ScoreCategory::OnePair:
                hand = RollsForOnePairs();
                break;
            case ScoreCategory::TwoPairs:
                hand = RollsForTwoPairs();
                break;
            case ScoreCategory::ThreeOfAKind:
                hand = RollsForThreeOfAKind();
                break;
            case ScoreCategory::FourOfAKind:
                hand = RollsForFourOfAKind();
                break;
            case ScoreCategory::FullHouse:
                hand = RollsForFullHouse();
                break;
            case ScoreCategory::LargeStraight:
                hand = RollsForLargeStraight(kTargetSet);
                break;
            case ScoreCategory::SmallStraight:
                hand = RollsForSmallStraight(kTargetSet);
                break;
            default:
                hand = RollsForYatzy();
                break;
        }
        table._codes[static_cast<size_t>(SteerTargetIndex(category))].push_back(Encode(hand));
    }
}

void DiceRoller::ScoreFilter(const DiceCup& diceCup, CandidateTable& table,
                             const ScoreSheet& scoreSheet) {
    // A hand is its five faces in base 6, so the locked dice give a fixed part of the code and
    // each rolled die adds its digit at its own weight.
    std::array<uint32_t, 5> weight{};
    int32_t rolled = 0;
    uint32_t code = 0;
    uint32_t scale = 1296;
    for (const DiceUI& die : diceCup.Die) {
        if (die.IsLocked()) {
            if (die.Digit < 1 || die.Digit > 6) {
                return;  // a die held before the cup's first roll completes nothing
            }
            code += static_cast<uint32_t>(die.Digit - 1) * scale;
        } else {
            weight[static_cast<size_t>(rolled++)] = scale;
        }
        scale /= 6;
    }
    const std::array<uint8_t, 7776>& masks = SteerTargetMasks(scoreSheet.Type());
    const uint8_t open = OpenTargets(scoreSheet);
    std::array<int32_t, 5> digit{};
    uint32_t assignments = 1;
    for (int32_t i = 0; i < rolled; ++i) {
        assignments *= 6;
    }
    for (uint32_t assignment = 0; assignment < assignments; ++assignment) {
        for (uint32_t m = masks[code] & open; m != 0; m &= m - 1) {
            table._codes[static_cast<size_t>(std::countr_zero(m))].push_back(
                static_cast<uint16_t>(assignment));
        }
        // Next assignment: the last rolled die turns fastest.
        for (int32_t j = rolled - 1; j >= 0; --j) {
            const auto jj = static_cast<size_t>(j);
            if (digit[jj] < 5) {
                ++digit[jj];
                code += weight[jj];
                break;
            }
            digit[jj] = 0;
            code -= 5 * weight[jj];
        }
    }
}

int32_t DiceRoller::OtherFace(std::initializer_list<int32_t> used) {
    std::array<int32_t, 6> faces{};
    int32_t count = 0;
    for (int32_t face = 1; face <= 6; ++face) {
        if (std::find(used.begin(), used.end(), face) == used.end()) {
            faces[static_cast<size_t>(count++)] = face;
        }
    }
    return faces[static_cast<size_t>(_random.Range(0, count))];
}

DiceRoller::Values DiceRoller::RollsForYatzy() {
    const int32_t a = OtherFace({});
    return {a, a, a, a, a};
}

DiceRoller::Values DiceRoller::RollsForFourOfAKind() {
    const int32_t a = OtherFace({});
    const int32_t b = OtherFace({a});
    Values hand{a, a, a, a, b};
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForThreeOfAKind() {
    const int32_t a = OtherFace({});
    const int32_t b = OtherFace({a});
    const int32_t c = OtherFace({a, b});
    Values hand{a, a, a, b, c};
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForFullHouse() {
    const int32_t a = OtherFace({});
    const int32_t b = OtherFace({a});
    Values hand{a, a, b, b, b};
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForTwoPairs() {
    const int32_t a = OtherFace({});
    const int32_t b = OtherFace({a});
    const int32_t c = OtherFace({a, b});
    Values hand{a, a, b, b, c};
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForOnePairs() {
    const int32_t a = OtherFace({});
    Values hand{a, a, 0, 0, 0};
    for (size_t i = 2; i < 5; ++i) {
        hand[i] = OtherFace({a});
    }
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForLargeStraight(int32_t) {
    Values hand{2, 3, 4, 5, 6};
    Shuffle(hand);
    return hand;
}

DiceRoller::Values DiceRoller::RollsForSmallStraight(int32_t) {
    Values hand{1, 2, 3, 4, 5};
    Shuffle(hand);
    return hand;
}

}  // namespace Tesk
