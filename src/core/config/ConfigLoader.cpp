/*
 * Turns the JSON text of the three configuration files into checked tables, stopping at the first
 * broken rule. Each parser reads an entry's fields first, then tests them against each other and
 * against the entries before it, so a table that comes back already keeps its rules between rows.
 * Inside the parsers a fault travels as an exception thrown by `Fail`. `Parse` catches it at the
 * edge and hands callers a `ConfigResult` instead. `LoadConfigs` reads the files from disk and
 * runs the same public parsers on their text.
 */
#include "core/config/ConfigLoader.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "core/config/JsonFields.h"

namespace Configuration {

using Detail::Describe;
using Detail::EntryLabel;
using Detail::Fail;
using Detail::Json;
using Detail::ReadArray;
using Detail::ReadInt32;
using Detail::ReadInteger;
using Detail::ReadName;
using Detail::ReadNumber;
using Detail::RejectUnknownMembers;
using Detail::RequireObject;

namespace {

// The settlement and the room look-up take a bet as a 32-bit integer.
constexpr int64_t kLargestBet = std::numeric_limits<int32_t>::max();
// Ad counts are the mantissa of a price with exponent 0, and a mantissa stays below 10.
constexpr int64_t kMostAds = 9;
// Below this a gold price has exponent 0, which the store shows as "Free".
constexpr double kCheapestGoldPrice = 10;
// Pips are large marks: the accessibility rule for large text asks 3 : 1 of their body.
constexpr double kLeastPipContrast = 3.0;

std::string Text(int64_t n) {
    return std::to_string(n);
}

// `previous` is the room parsed just before this one, or null for the first. Comparing with that
// one neighbour is enough: every earlier room passed the same checks, so the order holds across
// the whole list.
Room ParseRoom(const Json& entry, size_t index, const Room* previous) {
    const std::string where = EntryLabel(kRoomsFile, "Rooms", index, entry);
    RequireObject(entry, where);
    RejectUnknownMembers(
        entry, {"Name", "RoomId", "MenuSprite", "UnlockLevel", "MinBet", "MaxBet", "BetStep"},
        where);
    Room room;
    room.Name = ReadName(entry, "Name", where);
    room.RoomId = ReadInt32(entry, "RoomId", where);
    // File order and id order are thereby the same: the entry at index 2 passes only with RoomId
    // 2. Inserting a room in the middle means renumbering those after it.
    if (room.RoomId < 0 || static_cast<size_t>(room.RoomId) != index) {
        Fail(where, "RoomId " + Text(room.RoomId) + " must equal its index " +
                        Text(static_cast<int64_t>(index)) + ": the menus use RoomId as an index");
    }
    room.MenuSprite = ReadName(entry, "MenuSprite", where);
    room.UnlockLevel = ReadInt32(entry, "UnlockLevel", where, 1);
    // The bets are read with the full 64-bit range so that an oversized one reaches the settlement
    // check below and gets its specific message. The lower bound of 1 matters most for BetStep,
    // which is a divisor further down.
    room.MinBet = ReadInteger(entry, "MinBet", where, 1, std::numeric_limits<int64_t>::max());
    room.MaxBet = ReadInteger(entry, "MaxBet", where, 1, std::numeric_limits<int64_t>::max());
    room.BetStep = ReadInteger(entry, "BetStep", where, 1, std::numeric_limits<int64_t>::max());

    if (room.MinBet > room.MaxBet) {
        Fail(where, "MinBet " + Text(room.MinBet) + " is above MaxBet " + Text(room.MaxBet));
    }
    // MinBet is already known not to exceed MaxBet, so this one test caps both ends of the range.
    if (room.MaxBet > kLargestBet) {
        Fail(where, "MaxBet " + Text(room.MaxBet) + " is above " + Text(kLargestBet) +
                        ", the largest bet a match can settle");
    }
    // When both ends are multiples of the step, so is their distance, and stepping up from MinBet
    // lands exactly on MaxBet. For 500 to 2000, a step of 250 passes and gives six steps; a step
    // of 300 fails because 500 % 300 is 200.
    for (const auto& [name, bet] : {std::pair{"MinBet", room.MinBet}, {"MaxBet", room.MaxBet}}) {
        if (bet % room.BetStep != 0) {
            Fail(where,
                 "BetStep " + Text(room.BetStep) + " does not divide " + name + " " + Text(bet));
        }
    }
    // The first room has no neighbour to compare with, so it returns here and the code below may
    // dereference `previous`.
    if (previous == nullptr) {
        if (room.UnlockLevel != 1) {
            Fail(where, "UnlockLevel " + Text(room.UnlockLevel) +
                            " must be 1: a new player needs an open room");
        }
        return room;
    }
    // Touching ranges are refused too: after a room with MaxBet 1000, a MinBet of 1000 fails. A
    // given bet therefore belongs to one room at most.
    if (room.MinBet <= previous->MaxBet) {
        Fail(where, "MinBet " + Text(room.MinBet) + " must be above MaxBet " +
                        Text(previous->MaxBet) + " of the room before: stakes rise from room " +
                        "to room and bet ranges must not overlap");
    }
    // Equal levels pass, so neighbouring rooms may open together.
    if (room.UnlockLevel < previous->UnlockLevel) {
        Fail(where, "UnlockLevel " + Text(room.UnlockLevel) + " is below the room before's " +
                        Text(previous->UnlockLevel) + ": higher stakes open later");
    }
    return room;
}

// Serves both reward tables; `table` is the member to read as well as the name used in the
// messages.
std::vector<ScoreReward> ParseRewards(const Json& document, std::string_view table) {
    const Json& entries = ReadArray(document, table, kRoomsFile);
    if (entries.empty()) {
        Fail(kRoomsFile,
             std::string(table) + " must hold at least one entry: entry 0 is the default target");
    }
    std::vector<ScoreReward> rewards;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        const std::string where = EntryLabel(kRoomsFile, table, i, entry);
        RequireObject(entry, where);
        RejectUnknownMembers(entry, {"Score", "Reward"}, where);
        ScoreReward reward;
        reward.Score = ReadInt32(entry, "Score", where, 1);
        const double multiplier = ReadNumber(entry, "Reward", where);
        // The range is tested while the value is still a double, because converting one that is
        // too large for a float is undefined behaviour.
        if (multiplier <= 0 || multiplier > std::numeric_limits<float>::max()) {
            Fail(where, "Reward " + Describe(entry["Reward"]) + " must be a multiplier above 0");
        }
        reward.Reward = static_cast<float>(multiplier);
        // Scores must rise strictly while rewards may stay level: after {200, 1.5}, the entry
        // {250, 1.5} passes, but {200, 2} and {250, 1.2} fail. The messages quote the rewards from
        // the JSON, so they show the number as written rather than its float rounding. `entries[i
        // - 1]` matches `rewards.back()` because each earlier entry was either stored or ended the
        // parse.
        if (!rewards.empty()) {
            const ScoreReward& previous = rewards.back();
            if (reward.Score <= previous.Score) {
                Fail(where, "Score " + Text(reward.Score) + " must be above the entry before's " +
                                Text(previous.Score) + ": targets rise along the slider");
            }
            if (reward.Reward < previous.Reward) {
                Fail(where, "Reward " + Describe(entry["Reward"]) +
                                " is below the entry before's " +
                                Describe(entries[i - 1]["Reward"]) +
                                ": a harder target must not pay less");
            }
        }
        rewards.push_back(reward);
    }
    return rewards;
}

RoomConfig ParseRooms(const Json& document) {
    RejectUnknownMembers(document, {"Rooms", "YaztyScoreRewad", "AmericanScoreReward"}, kRoomsFile);
    RoomConfig config;
    const Json& rooms = ReadArray(document, "Rooms", kRoomsFile);
    if (rooms.empty()) {
        Fail(kRoomsFile,
             "Rooms must hold at least one room: room 0 is the fallback of every room look-up");
    }
    for (size_t i = 0; i < rooms.size(); ++i) {
        // The pointer into `config.Rooms` is used only while `ParseRoom` runs. It is finished with
        // before `push_back` can reallocate the vector and leave it dangling.
        config.Rooms.push_back(ParseRoom(rooms[i], i, i == 0 ? nullptr : &config.Rooms.back()));
    }
    config.YaztyScoreRewad = ParseRewards(document, "YaztyScoreRewad");
    config.AmericanScoreReward = ParseRewards(document, "AmericanScoreReward");
    // Only the lengths have to match, so that a slider index valid in one table is valid in the
    // other; scores and rewards may differ freely.
    if (config.YaztyScoreRewad.size() != config.AmericanScoreReward.size()) {
        Fail(kRoomsFile, "YaztyScoreRewad holds " + Text(std::ssize(config.YaztyScoreRewad)) +
                             " entries but AmericanScoreReward holds " +
                             Text(std::ssize(config.AmericanScoreReward)) +
                             ": switching the rule variant keeps the slider position");
    }
    return config;
}

// A parsed price along with the form it was written in. `Ads` and `Zero` are never both set, and
// both are false for an ordinary gold price. `Zero` lets `ParseDice` apply the starter rule
// without inspecting the number.
struct Price {
    Tesk::InfNumber Value;
    bool Ads = false;
    bool Zero = false;
};

// Accepts a plain number as gold or an object with `ads` as an ad count. Among gold prices 0 and
// 250 pass, 7 is below the minimum and 12.5 is not whole.
Price ParsePrice(const Json& entry, const std::string& where) {
    const Json& price = Detail::Member(entry, "UnlockPrice", where);
    if (price.is_number()) {
        const double gold = price.get<double>();
        // Zero has to be handled before the minimum is tested, which would otherwise refuse it.
        // Whether this skin may be free is decided later, once all ids are known.
        if (gold == 0) {
            return {Tesk::InfNumber(), false, true};
        }
        // Infinity would pass both the minimum and the whole-number test, so finiteness is asked
        // for explicitly.
        if (!std::isfinite(gold) || gold < kCheapestGoldPrice) {
            Fail(where, "UnlockPrice " + Describe(price) +
                            " must be 0 or at least 10: a lower price would show as Free");
        }
        if (std::floor(gold) != gold) {
            Fail(where, "UnlockPrice " + Describe(price) + " must be a whole amount of gold");
        }
        return {Tesk::InfNumber(gold), false, false};
    }
    if (price.is_object()) {
        const std::string priceWhere = where + ": UnlockPrice";
        RejectUnknownMembers(price, {"ads"}, priceWhere);
        // The upper bound is deliberately wider than `kMostAds`, so that a count such as 12 gets
        // the message below, which explains the limit.
        const int64_t ads =
            ReadInteger(price, "ads", priceWhere, 1, std::numeric_limits<int32_t>::max());
        if (ads > kMostAds) {
            Fail(priceWhere, "ads " + Text(ads) + " is more than " + Text(kMostAds) +
                                 ", the most an ad price with exponent 0 can hold");
        }
        // The two-argument form takes the exponent first and the mantissa second; swapping them
        // would turn 3 ads into a different number.
        return {Tesk::InfNumber(0.0, static_cast<double>(ads)), true, false};
    }
    Fail(where, "UnlockPrice must be a gold amount or {\"ads\": N}, not " + Describe(price));
}

SkinColor ParseColor(const Json& colors, std::string_view key, const std::string& where) {
    const Json& value = Detail::Member(colors, key, where);
    // Gives the value of one hex digit in either case, or -1 for any other character.
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The exact length keeps the indexes 1 to 6 used below inside the string. Short forms such
        // as "#FFF" fall through to the error at the end.
        if (text.size() == 7 && text[0] == '#') {
            uint8_t bytes[3] = {};
            bool ok = true;
            // Each pass joins two digits into one byte. For "#1A2B3C" the first pass reads '1' and
            // 'A' and gives 1 * 16 + 10 = 26; the next two give 43 and 60. After a bad digit the
            // byte is meaningless, but `ok` ends the loop and the bytes are dropped.
            for (size_t i = 0; i < 3 && ok; ++i) {
                const int high = hex(text[1 + 2 * i]);
                const int low = hex(text[2 + 2 * i]);
                ok = high >= 0 && low >= 0;
                bytes[i] = static_cast<uint8_t>(high * 16 + low);
            }
            if (ok) {
                return {bytes[0], bytes[1], bytes[2]};
            }
        }
    }
    Fail(where, std::string(key) + " must be a colour written \"#RRGGBB\", not " + Describe(value));
}

DiceColors ParseColors(const Json& entry, const std::string& where) {
    DiceColors colors;
    // A skin without the member keeps the default colours, which do not go through the contrast
    // check below.
    if (!entry.contains("Colors")) {
        return colors;
    }
    const std::string colorsWhere = where + ": Colors";
    const Json& value = entry["Colors"];
    RequireObject(value, colorsWhere);
    RejectUnknownMembers(value, {"Body", "Pips", "OnePip"}, colorsWhere);
    colors.Body = ParseColor(value, "Body", colorsWhere);
    colors.Pips = ParseColor(value, "Pips", colorsWhere);
    // Most skins paint the one like the others.
    colors.OnePip =
        value.contains("OnePip") ? ParseColor(value, "OnePip", colorsWhere) : colors.Pips;
    // Pips must be tested before OnePip. When OnePip is absent it equals Pips, so a poor contrast
    // already fails in the first pass and `value["OnePip"]` is never looked up; indexing a const
    // JSON object with a missing key is undefined behaviour.
    for (const auto& [key, pip] : {std::pair{"Pips", colors.Pips}, {"OnePip", colors.OnePip}}) {
        const double ratio = ContrastRatio(colors.Body, pip);
        if (ratio < kLeastPipContrast) {
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", ratio);
            Fail(colorsWhere, std::string(key) + " " + Describe(value[key]) + " on Body " +
                                  Describe(value["Body"]) + " has a contrast of " + text +
                                  " : 1, below 3 : 1: the pips would not read");
        }
    }
    return colors;
}

// Works in two passes: the first reads and checks each skin by itself, the second applies the
// price rule that depends on which id is the lowest in the whole list.
DiceConfig ParseDice(const Json& document) {
    RejectUnknownMembers(document, {"MarketDices"}, kDiceFile);
    const Json& dices = ReadArray(document, "MarketDices", kDiceFile);
    if (dices.empty()) {
        Fail(kDiceFile, "MarketDices must hold at least one skin: a new player owns the lowest");
    }
    DiceConfig config;
    // Runs parallel to `config.MarketDices`: element i tells whether skin i was priced 0.
    std::vector<bool> zeroPriced;
    std::unordered_map<int32_t, size_t> indexById;
    for (size_t i = 0; i < dices.size(); ++i) {
        const Json& entry = dices[i];
        const std::string where = EntryLabel(kDiceFile, "MarketDices", i, entry);
        RequireObject(entry, where);
        RejectUnknownMembers(
            entry,
            {"Name", "DiceId", "Sprite", "UnlockLevel", "UnlockPrice", "IsUnlockableAds", "Colors"},
            where);
        MarketDice dice;
        dice.Name = ReadName(entry, "Name", where);
        // Ids index the dice textures, so they are never negative.
        dice.DiceId = ReadInt32(entry, "DiceId", where, 0);
        // `emplace` leaves the map unchanged when the id is taken, so `it` then points at the
        // first skin that used it and the message can name that entry.
        if (const auto [it, added] = indexById.emplace(dice.DiceId, i); !added) {
            Fail(where, "DiceId " + Text(dice.DiceId) + " is already used by " +
                            Detail::EntryName("MarketDices", it->second, dices[it->second]));
        }
        dice.Sprite = ReadName(entry, "Sprite", where);
        dice.UnlockLevel = ReadInt32(entry, "UnlockLevel", where, 1);
        const Price price = ParsePrice(entry, where);
        dice.UnlockPrice = price.Value;
        dice.IsUnlockableAds = price.Ads;
        // The flag is implied by the price's form; when written it must agree.
        if (entry.contains("IsUnlockableAds") &&
            Detail::ReadBool(entry, "IsUnlockableAds", where) != price.Ads) {
            Fail(where, price.Ads ? "IsUnlockableAds is false but UnlockPrice asks for ads"
                                  : "IsUnlockableAds is true but UnlockPrice is a gold amount");
        }
        dice.Colors = ParseColors(entry, where);
        zeroPriced.push_back(price.Zero);
        config.MarketDices.push_back(std::move(dice));
    }

    // The starter is found by id, not by position: with ids 4, 1 and 7 it is the second entry. Ids
    // are unique by now, so there is exactly one lowest, and the empty-list check above makes
    // index 0 valid as the first candidate.
    size_t starter = 0;
    for (size_t i = 1; i < config.MarketDices.size(); ++i) {
        if (config.MarketDices[i].DiceId < config.MarketDices[starter].DiceId) {
            starter = i;
        }
    }
    // The rule holds both ways: the starter must cost 0 and no other skin may. An ad price does
    // not count as 0, so a starter priced in ads is refused as well.
    for (size_t i = 0; i < config.MarketDices.size(); ++i) {
        const std::string where = EntryLabel(kDiceFile, "MarketDices", i, dices[i]);
        if (i == starter && !zeroPriced[i]) {
            Fail(where, "DiceId " + Text(config.MarketDices[i].DiceId) +
                            " is the lowest, the skin every new player owns, so its " +
                            "UnlockPrice must be 0");
        }
        if (i != starter && zeroPriced[i]) {
            Fail(where,
                 "UnlockPrice 0 is only for the starter skin, the one with the lowest "
                 "DiceId (" +
                     Text(config.MarketDices[starter].DiceId) + ")");
        }
    }
    return config;
}

// An empty list is accepted here, since which lists may be empty is for `ParseProfile` to decide.
std::vector<std::string> ParseSprites(const Json& document, std::string_view list) {
    const Json& entries = ReadArray(document, list, kProfileFile);
    std::vector<std::string> sprites;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Json& entry = entries[i];
        // The type test must come first: `get_ref` throws on a value that is not a string, and the
        // clear message below would be lost.
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            Fail(EntryLabel(kProfileFile, list, i, entry),
                 "must be a non-empty asset name, not " + Describe(entry));
        }
        sprites.push_back(entry.get<std::string>());
    }
    return sprites;
}

ProfileConfig ParseProfile(const Json& document) {
    RejectUnknownMembers(document,
                         {"ProfilSprites", "MaleSprites", "FemaleSprites", "GeneralSprites"},
                         kProfileFile);
    ProfileConfig config;
    config.ProfilSprites = ParseSprites(document, "ProfilSprites");
    config.MaleSprites = ParseSprites(document, "MaleSprites");
    config.FemaleSprites = ParseSprites(document, "FemaleSprites");
    config.GeneralSprites = ParseSprites(document, "GeneralSprites");
    if (config.ProfilSprites.empty()) {
        Fail(kProfileFile, "ProfilSprites must hold at least one avatar: avatar 0 is the default");
    }
    // General avatars can stand in for either gendered list, so those may be empty as long as
    // GeneralSprites is not. With no general avatars, one empty gendered list is enough to refuse
    // the file.
    if (config.GeneralSprites.empty()) {
        for (const auto& [list, sprites] : {std::pair{"MaleSprites", &config.MaleSprites},
                                            {"FemaleSprites", &config.FemaleSprites}}) {
            if (sprites->empty()) {
                Fail(kProfileFile, std::string(list) + " and GeneralSprites are both empty: " +
                                       "every opponent needs an avatar");
            }
        }
    }
    return config;
}

// The one place where parser exceptions become error values. Both reading the document and running
// `parser` happen inside the `try`, so syntax faults and broken rules take the same way out.
// Exceptions of other types, such as a failed allocation, pass through to the caller.
template <typename T, typename Parser>
ConfigResult<T> Parse(std::string_view file, std::string_view text, Parser parser) {
    try {
        return parser(Detail::ParseDocument(file, text));
    } catch (const Detail::ConfigFault& fault) {
        // The fault's text already begins with the file name, unlike the library's message below,
        // which gets it added.
        return ConfigResult<T>::Fail(fault.what());
    } catch (const Json::exception& e) {
        // Only a reader misuse gets here; report it rather than let bad content end the run.
        return ConfigResult<T>::Fail(std::string(file) + ": " + e.what());
    }
}

// Gives the file's bytes unchanged; binary mode prevents newline translation. An empty file yields
// an empty string rather than nullopt, leaving the parser to judge it.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    // Calling `str` on an rvalue lets the stream give up its buffer instead of copying it.
    return std::move(text).str();
}

}  // namespace

ConfigResult<RoomConfig> ParseRoomConfig(std::string_view text) {
    return Parse<RoomConfig>(kRoomsFile, text, ParseRooms);
}

ConfigResult<DiceConfig> ParseDiceConfig(std::string_view text) {
    return Parse<DiceConfig>(kDiceFile, text, ParseDice);
}

ConfigResult<ProfileConfig> ParseProfileConfig(std::string_view text) {
    return Parse<ProfileConfig>(kProfileFile, text, ParseProfile);
}

// All three files are read before any is parsed, so a missing profile.json is reported even when
// rooms.json breaks a rule. Among the parsed files the order is rooms, dice, profile.
ConfigResult<ConfigTables> LoadConfigs(const std::filesystem::path& directory) {
    std::string texts[3];
    const std::string_view files[3] = {kRoomsFile, kDiceFile, kProfileFile};
    for (size_t i = 0; i < 3; ++i) {
        const std::filesystem::path path = directory / files[i];
        auto text = ReadFile(path);
        if (!text) {
            return ConfigResult<ConfigTables>::Fail(std::string(files[i]) + ": cannot read " +
                                                    path.string());
        }
        texts[i] = std::move(*text);
    }
    // The indexes into `texts` follow the order of `files` above, so the two must be changed
    // together.
    auto rooms = ParseRoomConfig(texts[0]);
    if (!rooms) {
        return ConfigResult<ConfigTables>::Fail(rooms.Error());
    }
    auto dice = ParseDiceConfig(texts[1]);
    if (!dice) {
        return ConfigResult<ConfigTables>::Fail(dice.Error());
    }
    auto profile = ParseProfileConfig(texts[2]);
    if (!profile) {
        return ConfigResult<ConfigTables>::Fail(profile.Error());
    }
    return ConfigTables{std::move(rooms).Value(), std::move(dice).Value(),
                        std::move(profile).Value()};
}

}  // namespace Configuration
