#include "core/optimal/OptimalPlay.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"
#include "core/util/AtomicFile.h"

namespace Tesk {
namespace {

using Counts = ScoreValidator::Counts;
constexpr size_t kHands = KeepLattice::kHands;
constexpr size_t kKeeps = KeepLattice::kKeeps;
constexpr size_t kFirstHand = KeepLattice::kFirstHand;
constexpr int32_t kUpperTarget = 63;
constexpr double kForbidden = -1e9;

// Everything about a variant under a rule setting that does not depend on the sheet. Slots
// number the variant's categories in sheet order: the six upper ones first, Yatzy last.
struct Rulebook {
    YatzyType type = YatzyType::Yatzy;
    OptimalRules rules = OptimalRules::Game;
    size_t slots = 0;
    size_t yatzySlot = 0;
    std::array<ScoreCategory, kCategoryCount> category{};
    std::array<int32_t, kCategoryCount + 1> slotOf{};
    int32_t upperBonus = 0;
    // Points for a later five of a kind, and whether they need a 50 in the Yatzy entry.
    int32_t extraBonus = 0;
    bool extraNeedsFifty = false;
    bool joker = false;
    // Points by slot and hand, as the sheet's own checks score them.
    std::array<std::array<double, kHands>, kCategoryCount> score{};
    // Face counts by face and hand.
    std::array<std::array<uint8_t, kHands>, 6> faceCount{};
    // The five-of-a-kind hand of each face.
    std::array<size_t, 6> allSame{};
    // reachable[upper slots][sum]: some scores of those upper entries add up to the sum
    // (capped at 63).
    std::array<std::array<bool, 64>, 64> reachable{};
    // Changes whenever any score or bonus does, so a cached table of other rules is refused.
    uint64_t fingerprint = 0;
};

uint64_t Fnv(uint64_t hash, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

Rulebook MakeRulebook(YatzyType type, OptimalRules rules) {
    const KeepLattice& lattice = KeepLattice::Get();
    Rulebook b;
    b.type = type;
    b.rules = rules;
    const auto categories = CategoriesOf(type);
    b.slots = categories.size();
    b.slotOf.fill(-1);
    for (size_t s = 0; s < b.slots; ++s) {
        b.category[s] = categories[s];
        b.slotOf[static_cast<size_t>(categories[s])] = static_cast<int32_t>(s);
    }
    b.yatzySlot = static_cast<size_t>(b.slotOf[static_cast<size_t>(ScoreCategory::Yatzy)]);
    b.upperBonus = type == YatzyType::Yatzy ? 50 : 35;
    const bool standard = rules == OptimalRules::Standard;
    b.extraBonus = standard ? 100 : kExtraYatzyBonus;
    b.extraNeedsFifty = standard;
    b.joker = standard;
    for (size_t h = 0; h < kHands; ++h) {
        const auto& e = lattice[kFirstHand + h];
        for (size_t s = 0; s < b.slots; ++s) {
            b.score[s][h] = ScoreValidator::Evaluate(b.category[s], e.Faces, e.Sum, type);
        }
        for (size_t f = 0; f < 6; ++f) {
            b.faceCount[f][h] = static_cast<uint8_t>(e.Faces[f]);
            if (e.Faces[f] == 5) {
                b.allSame[f] = h;
            }
        }
    }
    b.reachable[0][0] = true;
    for (uint32_t m = 1; m < 64; ++m) {
        const auto face = static_cast<uint32_t>(std::countr_zero(m));
        const uint32_t rest = m & (m - 1);
        for (int32_t u = 0; u < 64; ++u) {
            if (!b.reachable[rest][static_cast<size_t>(u)]) {
                continue;
            }
            for (int32_t n = 0; n <= 5; ++n) {
                const int32_t to = std::min(kUpperTarget, u + n * static_cast<int32_t>(face + 1));
                b.reachable[m][static_cast<size_t>(to)] = true;
            }
        }
    }
    uint64_t hash = 14695981039346656037ull;
    const int32_t header[] = {static_cast<int32_t>(type),
                              static_cast<int32_t>(rules),
                              b.upperBonus,
                              kUpperTarget,
                              b.extraBonus,
                              b.extraNeedsFifty,
                              b.joker};
    hash = Fnv(hash, header, sizeof header);
    hash = Fnv(hash, b.score.data(), sizeof(double) * kHands * b.slots);
    b.fingerprint = hash;
    return b;
}

const Rulebook& RulebookOf(YatzyType type, OptimalRules rules) {
    if (rules == OptimalRules::Standard && type != YatzyType::Yahtzee) {
        throw std::invalid_argument("the standard rules are the American sheet's");
    }
    static const std::array<Rulebook, 3> books = {
        MakeRulebook(YatzyType::Yatzy, OptimalRules::Game),
        MakeRulebook(YatzyType::Yahtzee, OptimalRules::Game),
        MakeRulebook(YatzyType::Yahtzee, OptimalRules::Standard)};
    if (rules == OptimalRules::Standard) {
        return books[2];
    }
    return books[type == YatzyType::Yatzy ? 0 : 1];
}

uint32_t SlotsOf(const Rulebook& b, uint32_t recorded) {
    uint32_t slots = 0;
    for (size_t s = 0; s < b.slots; ++s) {
        if ((recorded >> static_cast<uint32_t>(b.category[s]) & 1u) != 0) {
            slots |= 1u << s;
        }
    }
    return slots;
}

// The sheet state's view of one turn: what recording each category is worth with each hand.
class TurnRules {
public:
    TurnRules(const Rulebook& book, const std::vector<float>& values, size_t yzBits, uint32_t slots,
              int32_t upper, bool yatzyScored)
        : _b(book),
          _values(values),
          _yzBits(yzBits),
          _slots(slots),
          _upper(upper),
          _yatzyScored(yatzyScored) {}

    // The points gained (an upper bonus reached included) and the table's value after
    // recording slot s with `points`.
    double Next(size_t s, int32_t points) const {
        const uint32_t slots = _slots | 1u << s;
        int32_t upper = _upper;
        double gain = points;
        if (s < 6) {
            upper = std::min(kUpperTarget, _upper + points);
            if (_upper < kUpperTarget && _upper + points >= kUpperTarget) {
                gain += _b.upperBonus;
            }
        }
        bool fifty = _yatzyScored;
        if (s == _b.yatzySlot) {
            fifty = points == 50;
        }
        const size_t index =
            ((static_cast<size_t>(slots) << 6 | static_cast<size_t>(upper)) << _yzBits) |
            (_yzBits != 0 && fifty ? 1u : 0u);
        return gain + _values[index];
    }

    bool Open(size_t s) const { return (_slots >> s & 1u) == 0; }

    // Points for a later five of a kind with this hand, before any category is recorded.
    int32_t ExtraBonus(size_t hand) const {
        if (Open(_b.yatzySlot) || !IsAllSame(hand)) {
            return 0;
        }
        return !_b.extraNeedsFifty || _yatzyScored ? _b.extraBonus : 0;
    }

    bool IsAllSame(size_t hand) const { return FaceOfAllSame(hand) >= 0; }

    int32_t FaceOfAllSame(size_t hand) const {
        for (size_t f = 0; f < 6; ++f) {
            if (_b.allSame[f] == hand) {
                return static_cast<int32_t>(f);
            }
        }
        return -1;
    }

    // What recording slot s with the hand is worth; kForbidden for a recorded one.
    double Value(size_t s, size_t hand) const {
        if (!Open(s)) {
            return kForbidden;
        }
        const double extra = ExtraBonus(hand);
        auto points = static_cast<int32_t>(_b.score[s][hand]);
        // The joker: once the Yatzy entry and the face's own upper entry are both recorded, a
        // five of a kind takes the full house and the straights at their full value.
        const int32_t face = FaceOfAllSame(hand);
        if (_b.joker && face >= 0 && !Open(_b.yatzySlot) && !Open(static_cast<size_t>(face))) {
            switch (_b.category[s]) {
                case ScoreCategory::FullHouse:
                    points = 25;
                    break;
                case ScoreCategory::SmallStraight:
                    points = 30;
                    break;
                case ScoreCategory::LargeStraight:
                    points = 40;
                    break;
                default:
                    break;
            }
        }
        return extra + Next(s, points);
    }

    // The best category of every hand, with no roll left.
    void FinalHands(std::array<double, kHands>& out) const {
        out.fill(kForbidden);
        for (size_t s = 0; s < _b.slots; ++s) {
            if (!Open(s)) {
                continue;
            }
            if (s < 6) {
                std::array<double, 6> byCount{};
                for (int32_t n = 0; n <= 5; ++n) {
                    byCount[static_cast<size_t>(n)] = Next(s, n * static_cast<int32_t>(s + 1));
                }
                const auto& count = _b.faceCount[s];
                for (size_t h = 0; h < kHands; ++h) {
                    out[h] = std::max(out[h], byCount[count[h]]);
                }
            } else if (s == _b.yatzySlot) {
                const auto& score = _b.score[s];
                const double hit = Next(s, static_cast<int32_t>(score[_b.allSame[0]]));
                const double miss = Next(s, 0);
                for (size_t h = 0; h < kHands; ++h) {
                    out[h] = std::max(out[h], score[h] > 0 ? hit : miss);
                }
            } else {
                const double next = Next(s, 0);
                const auto& score = _b.score[s];
                for (size_t h = 0; h < kHands; ++h) {
                    out[h] = std::max(out[h], score[h] + next);
                }
            }
        }
        // Five of a kind may earn a bonus or take the joker's points: value those six exactly.
        if (!Open(_b.yatzySlot)) {
            for (size_t hand : _b.allSame) {
                double best = kForbidden;
                for (size_t s = 0; s < _b.slots; ++s) {
                    best = std::max(best, Value(s, hand));
                }
                out[hand] = best;
            }
        }
    }

private:
    const Rulebook& _b;
    const std::vector<float>& _values;
    size_t _yzBits;
    uint32_t _slots;
    int32_t _upper;
    bool _yatzyScored;
};

// One roll earlier: `keeps` gets every hold's value (the mean of its one-die extensions, down
// from the hands' values `hands`), `earlier` every hand's best hold.
void RollBack(const std::array<double, kHands>& hands, std::array<double, kKeeps>& keeps,
              std::array<double, kHands>& earlier) {
    const KeepLattice& lattice = KeepLattice::Get();
    std::copy(hands.begin(), hands.end(), keeps.begin() + kFirstHand);
    for (size_t k = kFirstHand; k-- > 0;) {
        const auto& add = lattice[k].Add;
        double sum = 0;
        for (size_t f = 0; f < 6; ++f) {
            sum += keeps[static_cast<size_t>(add[f])];
        }
        keeps[k] = sum / 6.0;
    }
    // best[k]: the best hold within multiset k, built up from the smaller ones.
    std::array<double, kKeeps> best;
    best[0] = keeps[0];
    for (size_t k = 1; k < kKeeps; ++k) {
        double b = keeps[k];
        for (int16_t smaller : lattice[k].Remove) {
            if (smaller != KeepLattice::kNone) {
                b = std::max(b, best[static_cast<size_t>(smaller)]);
            }
        }
        best[k] = b;
    }
    std::copy(best.begin() + kFirstHand, best.end(), earlier.begin());
}

struct TurnValues {
    std::array<std::array<double, kHands>, 3> hands;
    std::array<std::array<double, kKeeps>, 3> keeps;
};

double SolveTurn(const TurnRules& rules, TurnValues& v) {
    rules.FinalHands(v.hands[0]);
    RollBack(v.hands[0], v.keeps[1], v.hands[1]);
    RollBack(v.hands[1], v.keeps[2], v.hands[2]);
    const auto& chance = KeepLattice::Get().RollChance();
    double value = 0;
    for (size_t h = 0; h < kHands; ++h) {
        value += chance[h] * v.hands[2][h];
    }
    return value;
}

size_t HandOf(const std::array<int32_t, 5>& dice) {
    Counts c{};
    for (int32_t d : dice) {
        ++c[static_cast<size_t>(d - 1)];
    }
    return KeepLattice::Get().IndexOf(c) - kFirstHand;
}

constexpr char kMagic[8] = {'Y', 'Z', 'O', 'P', 'T', 'V', '1', '\n'};

}  // namespace

OptimalState OptimalState::Of(const ScoreSheet& sheet) {
    OptimalState s;
    for (ScoreCategory c : CategoriesOf(sheet.Type())) {
        if (sheet.IsScoreRecorded(c)) {
            s.Recorded |= 1u << static_cast<uint32_t>(c);
        }
    }
    s.Upper = std::min(kUpperTarget, sheet.UpperSectionTotal());
    s.YatzyScored = sheet.GetRecordedScore(ScoreCategory::Yatzy) == 50;
    return s;
}

bool IsScorable(YatzyType type, ScoreCategory category, int32_t value) {
    if (!BelongsTo(category, type)) {
        return false;
    }
    const KeepLattice& lattice = KeepLattice::Get();
    for (size_t h = kFirstHand; h < kKeeps; ++h) {
        const auto& e = lattice[h];
        if (ScoreValidator::Evaluate(category, e.Faces, e.Sum, type) == value) {
            return true;
        }
    }
    return false;
}

OptimalTable::OptimalTable(YatzyType type, OptimalRules rules) : _type(type), _rules(rules) {
    const Rulebook& b = RulebookOf(type, rules);
    const size_t yzBits = rules == OptimalRules::Standard ? 1 : 0;
    _values.assign((size_t{1} << b.slots) * 64 << yzBits, 0.0f);
}

size_t OptimalTable::IndexOf(uint32_t slots, int32_t upper, bool yatzyScored) const {
    const size_t yzBits = _rules == OptimalRules::Standard ? 1 : 0;
    return ((static_cast<size_t>(slots) << 6 | static_cast<size_t>(upper)) << yzBits) |
           (yzBits != 0 && yatzyScored ? 1u : 0u);
}

OptimalTable OptimalTable::Solve(YatzyType type, OptimalRules rules, unsigned threads,
                                 int32_t fewestRecorded) {
    OptimalTable table(type, rules);
    const Rulebook& b = RulebookOf(type, rules);
    const size_t yzBits = rules == OptimalRules::Standard ? 1 : 0;
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    // A sheet with n entries recorded needs only those with n + 1: solve layer by layer, the
    // states of one layer shared out among the threads.
    const uint32_t full = (1u << b.slots) - 1;
    for (int32_t recorded = static_cast<int32_t>(b.slots) - 1;
         recorded >= std::max(0, fewestRecorded); --recorded) {
        std::vector<uint32_t> layer;
        for (uint32_t m = 0; m <= full; ++m) {
            if (std::popcount(m) == recorded) {
                layer.push_back(m);
            }
        }
        std::atomic<size_t> next{0};
        auto work = [&] {
            TurnValues v;
            for (size_t i = next++; i < layer.size(); i = next++) {
                const uint32_t m = layer[i];
                const auto& reach = b.reachable[m & 63u];
                const bool yatzyDone = (m >> b.yatzySlot & 1u) != 0;
                for (int32_t u = 0; u < 64; ++u) {
                    if (!reach[static_cast<size_t>(u)]) {
                        continue;
                    }
                    for (int32_t fifty = 0; fifty <= (yzBits != 0 && yatzyDone ? 1 : 0); ++fifty) {
                        const TurnRules turn(b, table._values, yzBits, m, u, fifty != 0);
                        table._values[table.IndexOf(m, u, fifty != 0)] =
                            static_cast<float>(SolveTurn(turn, v));
                    }
                }
            }
        };
        const unsigned helpers = std::min<unsigned>(threads, static_cast<unsigned>(layer.size()));
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < helpers; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (std::thread& t : pool) {
            t.join();
        }
    }
    return table;
}

double OptimalTable::ExpectedScore() const {
    return _values[IndexOf(0, 0, false)];
}

bool OptimalTable::Reachable(const OptimalState& state) const {
    const Rulebook& b = RulebookOf(_type, _rules);
    const uint32_t slots = SlotsOf(b, state.Recorded);
    const bool yatzyDone = (slots >> b.yatzySlot & 1u) != 0;
    return state.Upper >= 0 && state.Upper <= kUpperTarget &&
           b.reachable[slots & 63u][static_cast<size_t>(state.Upper)] &&
           (yatzyDone || !state.YatzyScored);
}

double OptimalTable::Value(const OptimalState& state) const {
    const Rulebook& b = RulebookOf(_type, _rules);
    return _values[IndexOf(SlotsOf(b, state.Recorded), state.Upper, state.YatzyScored)];
}

// The file: the magic, the rules' fingerprint, the number of values, the values of the
// reachable states in index order (the rest are never read), and a checksum of those.
Expected<void> OptimalTable::Save(const std::filesystem::path& path) const {
    const Rulebook& b = RulebookOf(_type, _rules);
    std::vector<float> kept;
    for (size_t i = 0; i < _values.size(); ++i) {
        const size_t yzBits = _rules == OptimalRules::Standard ? 1 : 0;
        const auto state = i >> yzBits;
        const auto slots = static_cast<uint32_t>(state >> 6);
        const bool fifty = yzBits != 0 && (i & 1u) != 0;
        if (b.reachable[slots & 63u][state & 63u] && (!fifty || (slots >> b.yatzySlot & 1u) != 0)) {
            kept.push_back(_values[i]);
        }
    }
    const uint64_t count = kept.size();
    const uint64_t checksum = Fnv(b.fingerprint, kept.data(), kept.size() * sizeof(float));
    std::vector<uint8_t> bytes(sizeof kMagic + 3 * sizeof(uint64_t) + kept.size() * sizeof(float));
    uint8_t* p = bytes.data();
    auto put = [&p](const void* data, size_t n) {
        std::memcpy(p, data, n);
        p += n;
    };
    put(kMagic, sizeof kMagic);
    put(&b.fingerprint, sizeof b.fingerprint);
    put(&count, sizeof count);
    put(kept.data(), kept.size() * sizeof(float));
    put(&checksum, sizeof checksum);
    return AtomicFile::Write(path, bytes);
}

Expected<OptimalTable> OptimalTable::Load(const std::filesystem::path& path, YatzyType type,
                                          OptimalRules rules) {
    static_assert(std::endian::native == std::endian::little, "tables are stored little-endian");
    OptimalTable table(type, rules);
    const Rulebook& b = RulebookOf(type, rules);
    auto read = AtomicFile::ReadIfExists(path, 64u << 20);
    if (!read) {
        return Expected<OptimalTable>::Fail(read.Error());
    }
    if (!read.Value()) {
        return Expected<OptimalTable>::Fail(path.string() + ": no such file");
    }
    const std::vector<uint8_t>& bytes = *read.Value();
    auto fail = [&path](const std::string& why) {
        return Expected<OptimalTable>::Fail(path.string() + ": " + why);
    };
    constexpr size_t kHeader = sizeof kMagic + 2 * sizeof(uint64_t);
    if (bytes.size() < kHeader + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return fail("not a table of optimal play");
    }
    uint64_t fingerprint = 0;
    uint64_t count = 0;
    std::memcpy(&fingerprint, bytes.data() + sizeof kMagic, sizeof fingerprint);
    std::memcpy(&count, bytes.data() + sizeof kMagic + sizeof fingerprint, sizeof count);
    if (fingerprint != b.fingerprint) {
        return fail("made for other rules or scores");
    }
    if (count > table._values.size() ||
        bytes.size() != kHeader + count * sizeof(float) + sizeof(uint64_t)) {
        return fail("truncated or of the wrong size");
    }
    const uint8_t* payload = bytes.data() + kHeader;
    uint64_t checksum = 0;
    std::memcpy(&checksum, payload + count * sizeof(float), sizeof checksum);
    if (checksum != Fnv(b.fingerprint, payload, count * sizeof(float))) {
        return fail("damaged (checksum)");
    }
    const size_t yzBits = rules == OptimalRules::Standard ? 1 : 0;
    size_t at = 0;
    for (size_t i = 0; i < table._values.size(); ++i) {
        const auto state = i >> yzBits;
        const auto slots = static_cast<uint32_t>(state >> 6);
        const bool fifty = yzBits != 0 && (i & 1u) != 0;
        if (b.reachable[slots & 63u][state & 63u] && (!fifty || (slots >> b.yatzySlot & 1u) != 0)) {
            if (at == count) {
                return fail("truncated or of the wrong size");
            }
            std::memcpy(&table._values[i], payload + at * sizeof(float), sizeof(float));
            ++at;
        }
    }
    if (at != count) {
        return fail("truncated or of the wrong size");
    }
    return table;
}

std::filesystem::path OptimalTable::FileName(YatzyType type, OptimalRules rules) {
    return "optimal-" + std::string(VariantName(type)) +
           (rules == OptimalRules::Standard ? "-standard.bin" : "-game.bin");
}

OptimalTable OptimalTable::LoadOrSolve(const std::filesystem::path& folder, YatzyType type,
                                       OptimalRules rules, bool* solved) {
    const std::filesystem::path path = folder / FileName(type, rules);
    if (auto loaded = Load(path, type, rules)) {
        if (solved != nullptr) {
            *solved = false;
        }
        return std::move(loaded).Value();
    }
    OptimalTable table = Solve(type, rules);
    if (AtomicFile::CreateDirectories(folder)) {
        (void)table.Save(path);
    }
    if (solved != nullptr) {
        *solved = true;
    }
    return table;
}

std::shared_future<std::shared_ptr<const OptimalTable>> OptimalTable::LoadOrSolveAsync(
    std::filesystem::path folder, YatzyType type, OptimalRules rules) {
    return std::async(
               std::launch::async,
               [folder = std::move(folder), type, rules] {
                   return std::make_shared<const OptimalTable>(LoadOrSolve(folder, type, rules));
               })
        .share();
}

OptimalAdvisor::OptimalAdvisor(const OptimalTable& table) : _table(table) {
    _actions.reserve(64);
}

void OptimalAdvisor::BeginTurn(const OptimalState& state) {
    _state = state;
    const Rulebook& b = RulebookOf(_table._type, _table._rules);
    const size_t yzBits = _table._rules == OptimalRules::Standard ? 1 : 0;
    const TurnRules turn(b, _table._values, yzBits, SlotsOf(b, state.Recorded), state.Upper,
                         state.YatzyScored);
    turn.FinalHands(_hands[0]);
    RollBack(_hands[0], _keeps[1], _hands[1]);
    RollBack(_hands[1], _keeps[2], _hands[2]);
    const auto& chance = KeepLattice::Get().RollChance();
    _turnValue = 0;
    for (size_t h = 0; h < kHands; ++h) {
        _turnValue += chance[h] * _hands[2][h];
    }
}

std::optional<double> OptimalAdvisor::CategoryValue(const std::array<int32_t, 5>& dice,
                                                    ScoreCategory category) const {
    const Rulebook& b = RulebookOf(_table._type, _table._rules);
    if (!BelongsTo(category, b.type)) {
        return std::nullopt;
    }
    const size_t yzBits = _table._rules == OptimalRules::Standard ? 1 : 0;
    const TurnRules turn(b, _table._values, yzBits, SlotsOf(b, _state.Recorded), _state.Upper,
                         _state.YatzyScored);
    const double v =
        turn.Value(static_cast<size_t>(b.slotOf[static_cast<size_t>(category)]), HandOf(dice));
    if (v <= kForbidden / 2) {
        return std::nullopt;
    }
    return v;
}

double OptimalAdvisor::HoldValue(const std::array<int32_t, 5>& dice, uint32_t hold,
                                 int32_t rollsLeft) const {
    Counts held{};
    for (size_t i = 0; i < 5; ++i) {
        if ((hold >> i & 1u) != 0) {
            ++held[static_cast<size_t>(dice[i] - 1)];
        }
    }
    return _keeps[static_cast<size_t>(std::clamp(rollsLeft, 1, 2))]
                 [KeepLattice::Get().IndexOf(held)];
}

std::span<const OptimalAction> OptimalAdvisor::Actions(const std::array<int32_t, 5>& dice,
                                                       int32_t rollsLeft) {
    _actions.clear();
    rollsLeft = std::min(rollsLeft, 2);
    if (rollsLeft > 0) {
        // One hold per distinct multiset: the first mask (in mask order) that keeps it.
        std::array<bool, kKeeps> seen{};
        std::array<uint32_t, 31> masks{};
        for (uint32_t m = 0; m < 31; ++m) {
            masks[m] = m;
        }
        std::stable_sort(masks.begin(), masks.end(), [](uint32_t a, uint32_t b) {
            return std::popcount(a) < std::popcount(b);
        });
        for (uint32_t m : masks) {
            Counts held{};
            for (size_t i = 0; i < 5; ++i) {
                if ((m >> i & 1u) != 0) {
                    ++held[static_cast<size_t>(dice[i] - 1)];
                }
            }
            const size_t k = KeepLattice::Get().IndexOf(held);
            if (!seen[k]) {
                seen[k] = true;
                _actions.push_back(
                    {m, ScoreCategory::Undefined, _keeps[static_cast<size_t>(rollsLeft)][k]});
            }
        }
    }
    for (ScoreCategory c : CategoriesOf(_table._type)) {
        if (const auto v = CategoryValue(dice, c)) {
            _actions.push_back({0, c, *v});
        }
    }
    std::stable_sort(
        _actions.begin(), _actions.end(),
        [](const OptimalAction& a, const OptimalAction& b) { return a.Value > b.Value; });
    return _actions;
}

}  // namespace Tesk
