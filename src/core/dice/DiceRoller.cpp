#include "core/dice/DiceRoller.h"

#include <algorithm>
#include <numeric>
#include <span>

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

// Entry m has byte t set to 1 exactly when bit t of m is set.
constexpr std::array<uint64_t, 256> kSpreadFlags = [] {
    std::array<uint64_t, 256> spread{};
    for (uint32_t m = 0; m < 256; ++m) {
        for (uint32_t t = 0; t < 8; ++t) {
            spread[m] |= static_cast<uint64_t>((m >> t) & 1u) << (8 * t);
        }
    }
    return spread;
}();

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

SteerSettings DiceRoller::SettingsOf(const Save::SaveGame* store) {
    SteerSettings settings;
    if (store != nullptr) {
        settings.Mode = store->GameData().PlayModeType;
        settings.Diff = store->GameData().Diff;
        settings.Lucky = store->PlayerData().Lucky;
    }
    return settings;
}

std::optional<DiceRoller::Values> DiceRoller::HocusPocus(const DiceCup& diceCup, int32_t type,
                                                         const ScoreSheet& scoreSheet,
                                                         int32_t userLevel, bool isBot) {
    const SteerSettings settings = Settings ? Settings() : SettingsOf(nullptr);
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
    // Shuffling the candidate list and taking its first entry: the same shuffle on the
    // candidates' places in the list, which are all that decide the first entry.
    const auto t = static_cast<size_t>(_tickets[0] - 1);
    const size_t count = _table._count[t];
    std::span<uint16_t> places(_order.data(), count);
    std::iota(places.begin(), places.end(), uint16_t{0});
    Shuffle(places);
    const uint32_t code = _table.Code(t, places[0]);

    std::array<int32_t, 5> chosen{};
    size_t next = 0;
    DecodeSteerValues(code, _table._rolled, [&](int32_t v) { chosen[next++] = v; });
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
        const auto t = static_cast<size_t>(SteerTargetIndex(category));
        table._generated[t] = Encode(hand);
        table._count[t] = 1;
    }
}

void DiceRoller::ScoreFilter(const DiceCup& diceCup, CandidateTable& table,
                             const ScoreSheet& scoreSheet) {
    // A hand is its five faces in base 6, so the locked dice give a fixed part of the code and
    // each rolled die adds its digit at its own weight. The codes of all assignments are laid
    // out in assignment order (first rolled die slowest) by expanding one rolled die at a time.
    std::array<uint16_t, 1296>& hands = _order;
    uint32_t base = 0;
    uint32_t scale = 1296;
    for (const DiceUI& die : diceCup.Die) {
        if (die.IsLocked()) {
            if (die.Digit < 1 || die.Digit > 6) {
                return;  // a die held before the cup's first roll completes nothing
            }
            base += static_cast<uint32_t>(die.Digit - 1) * scale;
        }
        scale /= 6;
    }
    hands[0] = static_cast<uint16_t>(base);
    size_t n = 1;
    scale = 1296;
    for (const DiceUI& die : diceCup.Die) {
        if (!die.IsLocked()) {
            // In place from the back: entry i moves to 6i..6i+5, never over an unread one.
            for (size_t i = n; i-- > 0;) {
                const uint32_t code = hands[i];
                for (uint32_t d = 6; d-- > 0;) {
                    hands[6 * i + d] = static_cast<uint16_t>(code + d * scale);
                }
            }
            n *= 6;
        }
        scale /= 6;
    }

    const std::array<uint8_t, 7776>& masks = SteerTargetMasks(scoreSheet.Type());
    const uint8_t open = OpenTargets(scoreSheet);
    // The lists' lengths are counted in eight byte-wide lanes of one word (a target's flag
    // spread into its lane), emptied into the counts before a lane could overflow.
    std::array<uint32_t, 8> count{};
    for (size_t from = 0; from < n; from += 255) {
        const size_t to = std::min(n, from + 255);
        uint64_t lanes = 0;
        for (size_t a = from; a < to; ++a) {
            const auto m = static_cast<uint8_t>(masks[hands[a]] & open);
            table._completes[a] = m;
            lanes += kSpreadFlags[m];
        }
        for (size_t t = 0; t < count.size(); ++t) {
            count[t] += static_cast<uint32_t>((lanes >> (8 * t)) & 0xFF);
        }
    }
    table._assignments = static_cast<uint32_t>(n);
    for (size_t t = 0; t < count.size(); ++t) {
        table._count[t] = static_cast<uint16_t>(count[t]);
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
