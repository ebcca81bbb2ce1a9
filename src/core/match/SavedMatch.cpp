#include "core/match/SavedMatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/save/GameData.h"
#include "core/save/PlayerData.h"
#include "core/util/Json.h"

namespace Tesk {
namespace {

using Json = nlohmann::json;

// The highest any category scores (a Yatzy's 50); a sheet holding more was not played.
constexpr int32_t kMaxCategoryScore = 50;
// Far beyond any lesson's script; the lesson itself checks the step against its own.
constexpr int32_t kMaxTutorialStep = 1000;
// Each extra Yatzy pays 100 and a sheet has at most twelve other turns to roll one in.
constexpr int32_t kMaxBonus = 1200;

std::string Hex(uint64_t word) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(word));
    return text;
}

Json SideJson(const SavedMatch::Side& side, YatzyType variant) {
    Json scores = Json::object();
    for (ScoreCategory category : CategoriesOf(variant)) {
        const int32_t score = side.Scores[static_cast<size_t>(category)];
        if (score >= 0) {
            scores[std::string(CategoryName(category))] = score;
        }
    }
    return {{"Scores", scores},
            {"Bonus", side.Bonus},
            {"Dice", side.Dice},
            {"Locks", side.Locks},
            {"RollsLeft", side.RollsLeft}};
}

Json RandomJson(const Random::StateWords& state) {
    Json words = Json::array();
    for (uint64_t word : state) {
        words.push_back(Hex(word));
    }
    return words;
}

/// Reads members of one object, keeping the first fault: every read after it does nothing.
class Reader {
public:
    Reader(const Json& object, std::string where, std::string& fault)
        : _object(object), _where(std::move(where)), _fault(fault) {}

    const Json* Member(const char* name, bool (Json::*is)() const, const char* what) {
        if (!_fault.empty()) {
            return nullptr;
        }
        const auto found = _object.find(name);
        if (found == _object.end()) {
            Fail(std::string(name) + " is missing");
            return nullptr;
        }
        if (!((*found).*is)()) {
            Fail(std::string(name) + " is not " + what);
            return nullptr;
        }
        return &*found;
    }

    int32_t Int(const char* name, int64_t min, int64_t max) {
        const Json* value = Member(name, &Json::is_number_integer, "a whole number");
        if (value == nullptr) {
            return 0;
        }
        return Within(name, *value, min, max);
    }

    int64_t Int64(const char* name, int64_t min, int64_t max) {
        const Json* value = Member(name, &Json::is_number_integer, "a whole number");
        if (value == nullptr) {
            return 0;
        }
        if (value->is_number_unsigned() && value->get<uint64_t>() > static_cast<uint64_t>(max)) {
            Fail(std::string(name) + " is too large");
            return 0;
        }
        const int64_t number = value->get<int64_t>();
        if (number < min || number > max) {
            Fail(std::string(name) + " is outside " + std::to_string(min) + " to " +
                 std::to_string(max));
            return 0;
        }
        return number;
    }

    bool Bool(const char* name) {
        const Json* value = Member(name, &Json::is_boolean, "true or false");
        return value != nullptr && value->get<bool>();
    }

    float Float(const char* name, double min, double max) {
        const Json* value = Member(name, &Json::is_number, "a number");
        if (value == nullptr) {
            return 0.0f;
        }
        const double number = value->get<double>();
        if (!std::isfinite(number) || number < min || number > max) {
            Fail(std::string(name) + " is outside " + Number(min) + " to " + Number(max));
            return 0.0f;
        }
        return static_cast<float>(number);
    }

    std::string String(const char* name, size_t maxLength) {
        const Json* value = Member(name, &Json::is_string, "a text");
        if (value == nullptr) {
            return {};
        }
        const auto& text = value->get_ref<const std::string&>();
        if (text.size() > maxLength) {
            Fail(std::string(name) + " is longer than " + std::to_string(maxLength) + " bytes");
            return {};
        }
        return text;
    }

    /// An array of exactly `count` entries.
    const Json* Array(const char* name, size_t count) {
        const Json* value = Member(name, &Json::is_array, "a list");
        if (value != nullptr && value->size() != count) {
            Fail(std::string(name) + " has " + std::to_string(value->size()) + " entries, not " +
                 std::to_string(count));
            return nullptr;
        }
        return value;
    }

    int32_t Within(const std::string& name, const Json& value, int64_t min, int64_t max) {
        if (!value.is_number_integer()) {
            Fail(name + " is not a whole number");
            return 0;
        }
        // An unsigned value above the signed range reads as negative through int64_t.
        const bool tooLarge =
            value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
        const int64_t number = tooLarge ? max + 1 : value.get<int64_t>();
        if (number < min || number > max) {
            Fail(name + " is " + value.dump() + ", outside " + std::to_string(min) + " to " +
                 std::to_string(max));
            return 0;
        }
        return static_cast<int32_t>(number);
    }

    void Fail(const std::string& what) {
        if (_fault.empty()) {
            _fault = _where.empty() ? what : _where + ": " + what;
        }
    }
    bool Failed() const { return !_fault.empty(); }
    const std::string& Where() const { return _where; }

private:
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

    const Json& _object;
    std::string _where;
    std::string& _fault;
};

void ReadSide(const Json& object, const char* name, YatzyType variant, SavedMatch::Side& side,
              std::string& fault) {
    Reader top(object, "", fault);
    const Json* found = top.Member(name, &Json::is_object, "an object");
    if (found == nullptr) {
        return;
    }
    Reader r(*found, name, fault);
    if (const Json* scores = r.Member("Scores", &Json::is_object, "an object")) {
        for (const auto& [key, value] : scores->items()) {
            const auto category = ParseCategory(key);
            if (!category || !BelongsTo(*category, variant)) {
                r.Fail("Scores names " + key + ", no category of this sheet");
                return;
            }
            side.Scores[static_cast<size_t>(*category)] =
                r.Within("Scores." + key, value, 0, kMaxCategoryScore);
        }
    }
    side.Bonus = r.Int("Bonus", 0, kMaxBonus);
    if (const Json* dice = r.Array("Dice", 5)) {
        for (size_t i = 0; i < 5; ++i) {
            side.Dice[i] = r.Within("Dice", (*dice)[i], 0, 6);
        }
    }
    if (const Json* locks = r.Array("Locks", 5)) {
        for (size_t i = 0; i < 5; ++i) {
            if (!(*locks)[i].is_boolean()) {
                r.Fail("Locks holds something other than true or false");
                return;
            }
            side.Locks[i] = (*locks)[i].get<bool>();
        }
    }
    side.RollsLeft = r.Int("RollsLeft", 0, 3);
}

void ReadRandom(Reader& r, const char* name, Random::StateWords& state) {
    const Json* words = r.Array(name, state.size());
    if (words == nullptr) {
        return;
    }
    bool zero = true;
    for (size_t i = 0; i < state.size(); ++i) {
        const Json& word = (*words)[i];
        const std::string* text = word.is_string() ? &word.get_ref<const std::string&>() : nullptr;
        uint64_t value = 0;
        const auto parsed = text != nullptr && text->size() == 16
                                ? std::from_chars(text->data(), text->data() + 16, value, 16)
                                : std::from_chars_result{nullptr, std::errc::invalid_argument};
        if (parsed.ec != std::errc() || parsed.ptr != text->data() + 16) {
            r.Fail(std::string(name) + " holds something other than 16 hexadecimal digits");
            return;
        }
        state[i] = value;
        zero = zero && value == 0;
    }
    if (zero) {
        r.Fail(std::string(name) + " is all zero");
    }
}

bool Completed(const SavedMatch::Side& side, YatzyType variant) {
    for (ScoreCategory category : CategoriesOf(variant)) {
        if (side.Scores[static_cast<size_t>(category)] < 0) {
            return false;
        }
    }
    return true;
}

// The values that only make sense together: the turn against the sheets, the dice against
// whether they were rolled.
void CheckTogether(const SavedMatch& m, std::string& fault) {
    auto fail = [&](std::string what) {
        if (fault.empty()) {
            fault = std::move(what);
        }
    };
    const bool solo = m.Mode == Save::PlayMode::Solo;
    const bool playerDone = Completed(m.Player, m.Variant);
    const bool opponentDone = solo || Completed(m.Opponent, m.Variant);
    if (m.Tutorial && !solo) {
        fail("Tutorial is given to a match against the computer");
        return;
    }
    if (m.Turn == SavedMatch::Phase::Settling) {
        if (!playerDone || !opponentDone) {
            fail("Turn is Settling with a sheet still open");
        }
        return;
    }
    if (solo && m.Turn == SavedMatch::Phase::OpponentTurn) {
        fail("Turn is the opponent's in a solo match");
        return;
    }
    const bool players = m.Turn == SavedMatch::Phase::PlayerTurn;
    if (players ? playerDone : opponentDone) {
        fail("Turn is given to a full sheet");
        return;
    }
    if (!m.Begun) {
        const bool opponentFirst = m.StartingPlayer == 1 && !solo;
        const bool empty = std::ranges::all_of(m.Player.Scores, [](int32_t v) { return v < 0; }) &&
                           std::ranges::all_of(m.Opponent.Scores, [](int32_t v) { return v < 0; });
        if (!empty || m.Rolled || players == opponentFirst) {
            fail("a match not begun yet that has moved on");
            return;
        }
    }
    const SavedMatch::Side& side = players ? m.Player : m.Opponent;
    if (m.Rolled) {
        if (side.RollsLeft == 3) {
            fail("Rolled with all three rolls left");
        }
        for (int32_t digit : side.Dice) {
            if (digit < 1) {
                fail("Rolled with a die showing no face");
            }
        }
    } else if (side.RollsLeft != 3) {
        fail("a turn not rolled yet with fewer than three rolls left");
    }
    if (m.WatchEarn > 0 && (!players || !m.Rolled || side.RollsLeft != 0)) {
        fail("WatchEarn is offered before the turn's rolls are spent");
    }
}

}  // namespace

void ApplySetUp(const SavedMatch& m, Save::GameData& game) {
    game.PlayModeType = m.Mode;
    game.GameYatzyType = m.Variant;
    game.Diff = m.Diff;
    game.Bet = InfNumber(static_cast<double>(m.Bet));
    game.Score = m.Target;
    game.Reward = m.Reward;
    game.RoomId = m.RoomId;
    game.StartingPlayer = m.StartingPlayer;
    game.OpponentName = m.OpponentName;
    game.OpponentAvatarIndex = m.OpponentAvatarIndex;
    game.OpponentMale = m.OpponentMale;
}

SavedMatch StakedMatch(const Save::GameData& game, const Save::PlayerData& player, Random& seeds) {
    SavedMatch m;
    m.Mode = game.PlayModeType;
    m.Variant = game.GameYatzyType == YatzyType::Yatzy ? YatzyType::Yatzy : YatzyType::Yahtzee;
    m.Diff = game.Diff;
    m.Bet = InfNumber::ToInt(game.Bet);
    m.Target = std::max(game.Score, 0);
    m.Reward = std::isfinite(game.Reward) ? std::max(game.Reward, 0.0f) : 0.0f;
    m.RoomId = game.RoomId;
    m.StartingPlayer = game.StartingPlayer == 1 ? 1 : 0;
    m.OpponentName = game.OpponentName.value_or("");
    m.OpponentAvatarIndex = game.OpponentAvatarIndex;
    m.OpponentMale = game.OpponentMale;
    m.Level = player.Level;
    m.Experience = player.Experience;
    m.Begun = false;
    m.Gold = player.Gold;
    const bool opponentFirst = m.StartingPlayer == 1 && m.Mode != Save::PlayMode::Solo;
    m.Turn = opponentFirst ? SavedMatch::Phase::OpponentTurn : SavedMatch::Phase::PlayerTurn;
    m.RollRandom = Random(seeds.NextU64()).State();
    m.DelayRandom = Random(seeds.NextU64()).State();
    return m;
}

bool AlreadySettled(const SavedMatch& m, const Save::PlayerData& player) {
    return player.Level != m.Level || player.Experience != m.Experience;
}

bool StakeMissing(const SavedMatch& m, const Save::PlayerData& player) {
    if (!m.Gold || m.Bet <= 0 || m.Tutorial) {
        return false;
    }
    const InfNumber& held = player.Gold;
    const bool same = held.RawExponent() == m.Gold->RawExponent() &&
                      held.RawPrecision() == m.Gold->RawPrecision();
    return !same && held == *m.Gold + static_cast<double>(m.Bet);
}

std::string ToJson(const SavedMatch& m) {
    Json json = {
        {"Version", SavedMatch::kVersion},
        {"Mode", static_cast<int32_t>(m.Mode)},
        {"Variant", static_cast<int32_t>(m.Variant)},
        {"Difficulty", static_cast<int32_t>(m.Diff)},
        {"Bet", m.Bet},
        {"Target", m.Target},
        {"Reward", m.Reward},
        {"RoomId", m.RoomId},
        {"StartingPlayer", m.StartingPlayer},
        {"OpponentName", m.OpponentName},
        {"OpponentAvatarIndex", m.OpponentAvatarIndex},
        {"OpponentMale", m.OpponentMale},
        {"Level", m.Level},
        {"Experience", m.Experience},
        {"Begun", m.Begun},
        {"Player", SideJson(m.Player, m.Variant)},
        {"Opponent", SideJson(m.Opponent, m.Variant)},
        {"Turn", static_cast<int32_t>(m.Turn)},
        {"Rolled", m.Rolled},
        {"WatchEarn", m.WatchEarn},
        {"RollRandom", RandomJson(m.RollRandom)},
        {"DelayRandom", RandomJson(m.DelayRandom)},
    };
    if (m.Played) {
        json["Played"] = *m.Played;
    }
    if (m.Gold) {
        json["Gold"] = Json::array({m.Gold->RawExponent(), m.Gold->RawPrecision()});
    }
    if (m.Tutorial) {
        json["Tutorial"] = *m.Tutorial;
    }
    return json.dump(1) + "\n";
}

Expected<SavedMatch> ReadSavedMatch(std::string_view text) {
    // A match file is a few hundred bytes; anything far larger was not written by the game.
    constexpr size_t kMaxBytes = 64 * 1024;
    if (text.size() > kMaxBytes) {
        return Expected<SavedMatch>::Fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    }
    auto parsed = ParseJson(text, {.MaxDepth = 4, .RefuseDuplicateKeys = true});
    if (!parsed) {
        return Expected<SavedMatch>::Fail(parsed.Error());
    }
    const Json& json = parsed.Value();
    if (!json.is_object()) {
        return Expected<SavedMatch>::Fail(Detail::JsonNotObjectMessage(json.type_name()));
    }
    std::string fault;
    Reader r(json, "", fault);
    const int32_t version =
        r.Int("Version", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!r.Failed() && version != SavedMatch::kVersion) {
        return Expected<SavedMatch>::Fail("written in layout " + std::to_string(version) +
                                          ", not " + std::to_string(SavedMatch::kVersion));
    }
    SavedMatch m;
    m.Mode = static_cast<Save::PlayMode>(r.Int("Mode", 0, 2));
    m.Variant = static_cast<YatzyType>(r.Int("Variant", 0, 1));
    m.Diff = static_cast<Save::Difficulty>(r.Int("Difficulty", 0, 2));
    m.Bet = r.Int("Bet", 0, std::numeric_limits<int32_t>::max());
    m.Target = r.Int("Target", 0, std::numeric_limits<int32_t>::max());
    m.Reward = r.Float("Reward", 0.0, 1.0e6);
    m.RoomId =
        r.Int("RoomId", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    m.StartingPlayer = r.Int("StartingPlayer", 0, 1);
    m.OpponentName = r.String("OpponentName", 256);
    m.OpponentAvatarIndex = r.Int("OpponentAvatarIndex", std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
    m.OpponentMale = r.Bool("OpponentMale");
    m.Level = r.Int("Level", 1, std::numeric_limits<int32_t>::max());
    m.Experience = r.Int64("Experience", 0, std::numeric_limits<int64_t>::max());
    m.Begun = r.Bool("Begun");
    if (!r.Failed()) {
        ReadSide(json, "Player", m.Variant, m.Player, fault);
    }
    if (!r.Failed()) {
        ReadSide(json, "Opponent", m.Variant, m.Opponent, fault);
    }
    m.Turn = static_cast<SavedMatch::Phase>(r.Int("Turn", 0, 2));
    m.Rolled = r.Bool("Rolled");
    m.WatchEarn = r.Int("WatchEarn", 0, 3);
    ReadRandom(r, "RollRandom", m.RollRandom);
    ReadRandom(r, "DelayRandom", m.DelayRandom);
    // Optional: a file without it is no lesson, as every file was before lessons were kept.
    if (!r.Failed() && json.contains("Tutorial")) {
        m.Tutorial = r.Int("Tutorial", 0, kMaxTutorialStep);
    }
    if (!r.Failed() && json.contains("Played")) {
        m.Played = r.Int64("Played", 0, std::numeric_limits<int64_t>::max());
    }
    if (!r.Failed() && json.contains("Gold")) {
        const Json& gold = json["Gold"];
        if (!gold.is_array() || gold.size() != 2 || !gold[0].is_number() || !gold[1].is_number() ||
            !std::isfinite(gold[0].get<double>()) || !std::isfinite(gold[1].get<double>())) {
            r.Fail("Gold is no pair of numbers");
        } else {
            m.Gold = InfNumber::FromRaw(gold[0].get<double>(), gold[1].get<double>());
        }
    }
    if (!r.Failed()) {
        for (const auto& [key, value] : json.items()) {
            static constexpr std::string_view kKnown[] = {"Version",
                                                          "Mode",
                                                          "Variant",
                                                          "Difficulty",
                                                          "Bet",
                                                          "Target",
                                                          "Reward",
                                                          "RoomId",
                                                          "StartingPlayer",
                                                          "OpponentName",
                                                          "OpponentAvatarIndex",
                                                          "OpponentMale",
                                                          "Level",
                                                          "Experience",
                                                          "Begun",
                                                          "Player",
                                                          "Opponent",
                                                          "Turn",
                                                          "Rolled",
                                                          "WatchEarn",
                                                          "RollRandom",
                                                          "DelayRandom",
                                                          "Played",
                                                          "Gold",
                                                          "Tutorial"};
            if (std::ranges::find(kKnown, key) == std::end(kKnown)) {
                r.Fail("holds " + key + ", which no match file has");
                break;
            }
        }
    }
    if (fault.empty()) {
        CheckTogether(m, fault);
    }
    if (!fault.empty()) {
        return Expected<SavedMatch>::Fail(std::move(fault));
    }
    return Expected<SavedMatch>::Ok(std::move(m));
}

}  // namespace Tesk
