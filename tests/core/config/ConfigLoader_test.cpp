#include "core/config/ConfigLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Configuration::ConfigTables;
using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::filesystem::path ShippedConfigDir() {
#ifdef YATZY_ASSETS_DIR
    return std::filesystem::path(YATZY_ASSETS_DIR) / "config";
#else
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "config";
#endif
}

TEST(ConfigLoaderTest, ShippedTablesLoad) {
    const auto loaded = Configuration::LoadConfigs(ShippedConfigDir());
    ASSERT_TRUE(loaded) << loaded.Error();
    const ConfigTables& tables = loaded.Value();

    // The content the game was designed around, not only what the loader insists on.
    const auto& rooms = tables.RoomTable.Rooms;
    EXPECT_GE(rooms.size(), 6u);
    EXPECT_LT(rooms.front().UnlockLevel, rooms.back().UnlockLevel);
    EXPECT_GE(tables.RoomTable.YaztyScoreRewad.size(), 5u);

    const auto& dice = tables.DiceTable.MarketDices;
    EXPECT_GE(dice.size(), 12u);
    EXPECT_TRUE(std::ranges::any_of(dice, [](const auto& d) { return d.IsUnlockableAds; }));
    EXPECT_TRUE(std::ranges::any_of(dice, [](const auto& d) { return d.UnlockLevel > 1; }));
    EXPECT_TRUE(std::ranges::any_of(
        dice, [](const auto& d) { return !d.IsUnlockableAds && d.UnlockPrice.GetExponent() > 0; }));
    // Every skin is painted in colours of its own, so no two look alike.
    for (size_t i = 0; i < dice.size(); ++i) {
        for (size_t j = i + 1; j < dice.size(); ++j) {
            EXPECT_NE(dice[i].Colors, dice[j].Colors) << dice[i].Name << " / " << dice[j].Name;
        }
    }
    EXPECT_GE(tables.ProfileTable.ProfilSprites.size(), 12u);
}

TEST(ConfigLoaderTest, MissingDirectoryNamesTheFirstFile) {
    const auto loaded = Configuration::LoadConfigs("/nonexistent/yatzy-config");
    ASSERT_FALSE(loaded);
    EXPECT_THAT(loaded.Error(), StartsWith("rooms.json: cannot read "));
}

TEST(ConfigLoaderTest, ABrokenFileInTheDirectoryIsNamed) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("yatzy-config-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(ShippedConfigDir(), dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "profile.json", std::ios::trunc) << "[]";

    const auto loaded = Configuration::LoadConfigs(dir);
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.Error(), "profile.json: the top level must be an object, not array");
}

// Valid small tables; each case breaks one rule of one of them.
Json ValidRooms() {
    return Json::parse(R"({
        "Rooms": [
            {"Name": "Kitchen", "RoomId": 0, "MenuSprite": "rooms/a", "UnlockLevel": 1,
             "MinBet": 100, "MaxBet": 500, "BetStep": 100},
            {"Name": "Gold Lounge", "RoomId": 1, "MenuSprite": "rooms/b", "UnlockLevel": 5,
             "MinBet": 1000, "MaxBet": 5000, "BetStep": 500}
        ],
        "YaztyScoreRewad": [{"Score": 150, "Reward": 1.2}, {"Score": 200, "Reward": 2}],
        "AmericanScoreReward": [{"Score": 180, "Reward": 1.2}, {"Score": 230, "Reward": 2}]
    })");
}

Json ValidDice() {
    return Json::parse(R"({"MarketDices": [
        {"Name": "Classic", "DiceId": 0, "Sprite": "dice/a", "UnlockLevel": 1, "UnlockPrice": 0},
        {"Name": "Midnight", "DiceId": 1, "Sprite": "dice/b", "UnlockLevel": 2,
         "UnlockPrice": 2500, "Colors": {"Body": "#1B2340", "Pips": "#f2f4fa"}},
        {"Name": "Cherry", "DiceId": 2, "Sprite": "dice/c", "UnlockLevel": 1,
         "UnlockPrice": {"ads": 3}, "IsUnlockableAds": true}
    ]})");
}

Json ValidProfile() {
    return Json::parse(R"({
        "ProfilSprites": ["avatars/p1", "avatars/p2", "avatars/p3"],
        "MaleSprites": ["avatars/m1"],
        "FemaleSprites": ["avatars/f1"],
        "GeneralSprites": ["avatars/g1"]
    })");
}

std::string Load(std::string_view file, const std::string& text) {
    if (file == "rooms.json") {
        const auto r = Configuration::ParseRoomConfig(text);
        return r ? "" : r.Error();
    }
    if (file == "dice.json") {
        const auto r = Configuration::ParseDiceConfig(text);
        return r ? "" : r.Error();
    }
    const auto r = Configuration::ParseProfileConfig(text);
    return r ? "" : r.Error();
}

TEST(ConfigLoaderTest, ValidFixturesLoad) {
    EXPECT_EQ(Load("rooms.json", ValidRooms().dump()), "");
    EXPECT_EQ(Load("dice.json", ValidDice().dump()), "");
    EXPECT_EQ(Load("profile.json", ValidProfile().dump()), "");
}

struct BrokenCase {
    const char* file;
    std::function<void(Json&)> breakIt;
    // The message starts with the place ("file: Table[i] "Name"") and then states the rule.
    const char* where;
    const char* rule;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.file << " / " << c.rule;
}

class ConfigLoaderBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ConfigLoaderBrokenTest, NamesFileEntryAndRule) {
    const BrokenCase& c = GetParam();
    const std::string_view file = c.file;
    Json document = file == "rooms.json"  ? ValidRooms()
                    : file == "dice.json" ? ValidDice()
                                          : ValidProfile();
    c.breakIt(document);
    const std::string message = Load(file, document.dump());
    EXPECT_THAT(message, StartsWith(std::string(c.where) + ": "));
    EXPECT_THAT(message, HasSubstr(c.rule));
}

Json& Room1(Json& d) {
    return d["Rooms"][1];
}
Json& Dice(Json& d, size_t i) {
    return d["MarketDices"][i];
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, ConfigLoaderBrokenTest,
    ::testing::Values(
        BrokenCase{"rooms.json", [](Json& d) { d.erase("Rooms"); }, "rooms.json",
                   "missing member \"Rooms\""},
        BrokenCase{"rooms.json", [](Json& d) { d["Rooms"] = "many"; }, "rooms.json",
                   "Rooms must be an array, not \"many\""},
        BrokenCase{"rooms.json", [](Json& d) { d["Rooms"] = Json::array(); }, "rooms.json",
                   "at least one room"},
        BrokenCase{"rooms.json", [](Json& d) { d["Rooms"][1] = 7; }, "rooms.json: Rooms[1]",
                   "must be an object, not 7"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d).erase("Name"); }, "rooms.json: Rooms[1]",
                   "missing member \"Name\""},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["Unlocklevel"] = 5; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "unknown member \"Unlocklevel\""},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MinBet"] = "1000"; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"",
                   "MinBet must be a whole number, not \"1000\""},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MaxBet"] = 5000.5; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "MaxBet must be a whole number"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MenuSprite"] = ""; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "MenuSprite must not be empty"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["RoomId"] = 2; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "RoomId 2 must equal its index 1"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["UnlockLevel"] = 0; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "UnlockLevel 0 must be at least 1"},
        BrokenCase{"rooms.json", [](Json& d) { d["Rooms"][0]["UnlockLevel"] = 2; },
                   "rooms.json: Rooms[0] \"Kitchen\"", "UnlockLevel 2 must be 1"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["BetStep"] = 0; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "BetStep 0 must be at least 1"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["BetStep"] = 300; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"",
                   "BetStep 300 does not divide MinBet 1000"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MaxBet"] = 5200; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"",
                   "BetStep 500 does not divide MaxBet 5200"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MinBet"] = 6000; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "MinBet 6000 is above MaxBet 5000"},
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MaxBet"] = 3000000000; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "MaxBet 3000000000 is above 2147483647"},
        // The ranges are inclusive, so sharing an end is an overlap.
        BrokenCase{"rooms.json", [](Json& d) { Room1(d)["MinBet"] = 500; },
                   "rooms.json: Rooms[1] \"Gold Lounge\"",
                   "MinBet 500 must be above MaxBet 500 of the room before"},
        BrokenCase{"rooms.json",
                   [](Json& d) {
                       Room1(d)["MinBet"] = 50;
                       Room1(d)["MaxBet"] = 50;
                       Room1(d)["BetStep"] = 10;
                   },
                   "rooms.json: Rooms[1] \"Gold Lounge\"", "stakes rise from room to room"}));

INSTANTIATE_TEST_SUITE_P(
    Rewards, ConfigLoaderBrokenTest,
    ::testing::Values(
        BrokenCase{"rooms.json", [](Json& d) { d["YaztyScoreRewad"] = Json::array(); },
                   "rooms.json", "YaztyScoreRewad must hold at least one entry"},
        BrokenCase{"rooms.json", [](Json& d) { d.erase("AmericanScoreReward"); }, "rooms.json",
                   "missing member \"AmericanScoreReward\""},
        BrokenCase{"rooms.json",
                   [](Json& d) {
                       d["AmericanScoreReward"].push_back({{"Score", 260}, {"Reward", 3}});
                   },
                   "rooms.json", "YaztyScoreRewad holds 2 entries but AmericanScoreReward holds 3"},
        BrokenCase{"rooms.json", [](Json& d) { d["YaztyScoreRewad"][1]["Score"] = 150; },
                   "rooms.json: YaztyScoreRewad[1]",
                   "Score 150 must be above the entry before's 150"},
        BrokenCase{"rooms.json", [](Json& d) { d["AmericanScoreReward"][0]["Reward"] = 0; },
                   "rooms.json: AmericanScoreReward[0]", "Reward 0 must be a multiplier above 0"},
        BrokenCase{"rooms.json", [](Json& d) { d["AmericanScoreReward"][1]["Reward"] = 1.1; },
                   "rooms.json: AmericanScoreReward[1]",
                   "Reward 1.1 is below the entry before's 1.2: a harder target must not pay less"},
        BrokenCase{"rooms.json", [](Json& d) { d["YaztyScoreRewad"][0]["Reward"] = "x2"; },
                   "rooms.json: YaztyScoreRewad[0]", "Reward must be a number, not \"x2\""}));

INSTANTIATE_TEST_SUITE_P(
    Dice, ConfigLoaderBrokenTest,
    ::testing::Values(
        BrokenCase{"dice.json", [](Json& d) { d["MarketDices"] = Json::array(); }, "dice.json",
                   "MarketDices must hold at least one skin"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 2)["DiceId"] = 1; },
                   "dice.json: MarketDices[2] \"Cherry\"",
                   "DiceId 1 is already used by MarketDices[1] \"Midnight\""},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["DiceId"] = -1; },
                   "dice.json: MarketDices[1] \"Midnight\"", "DiceId -1 must be at least 0"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1).erase("Sprite"); },
                   "dice.json: MarketDices[1] \"Midnight\"", "missing member \"Sprite\""},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 0)["UnlockPrice"] = 2500; },
                   "dice.json: MarketDices[0] \"Classic\"",
                   "DiceId 0 is the lowest, the skin every new player owns"},
        BrokenCase{"dice.json",
                   [](Json& d) {
                       Dice(d, 0)["UnlockPrice"] = {{"ads", 1}};
                   },
                   "dice.json: MarketDices[0] \"Classic\"", "its UnlockPrice must be 0"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["UnlockPrice"] = 0; },
                   "dice.json: MarketDices[1] \"Midnight\"",
                   "UnlockPrice 0 is only for the starter skin"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["UnlockPrice"] = 9.99; },
                   "dice.json: MarketDices[1] \"Midnight\"",
                   "UnlockPrice 9.99 must be 0 or at least 10"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["UnlockPrice"] = 12.5; },
                   "dice.json: MarketDices[1] \"Midnight\"", "must be a whole amount of gold"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["UnlockPrice"] = "25K"; },
                   "dice.json: MarketDices[1] \"Midnight\"",
                   "UnlockPrice must be a gold amount or {\"ads\": N}, not \"25K\""},
        BrokenCase{"dice.json",
                   [](Json& d) {
                       Dice(d, 2)["UnlockPrice"] = {{"ads", 0}};
                   },
                   "dice.json: MarketDices[2] \"Cherry\": UnlockPrice", "ads 0 must be at least 1"},
        BrokenCase{"dice.json",
                   [](Json& d) {
                       Dice(d, 2)["UnlockPrice"] = {{"ads", 12}};
                   },
                   "dice.json: MarketDices[2] \"Cherry\": UnlockPrice", "ads 12 is more than 9"},
        BrokenCase{"dice.json",
                   [](Json& d) {
                       Dice(d, 2)["UnlockPrice"] = {{"adz", 3}};
                   },
                   "dice.json: MarketDices[2] \"Cherry\": UnlockPrice", "unknown member \"adz\""},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 2)["IsUnlockableAds"] = false; },
                   "dice.json: MarketDices[2] \"Cherry\"",
                   "IsUnlockableAds is false but UnlockPrice asks for ads"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["IsUnlockableAds"] = true; },
                   "dice.json: MarketDices[1] \"Midnight\"",
                   "IsUnlockableAds is true but UnlockPrice is a gold amount"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["IsUnlockableAds"] = 1; },
                   "dice.json: MarketDices[1] \"Midnight\"",
                   "IsUnlockableAds must be true or false, not 1"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"].erase("Pips"); },
                   "dice.json: MarketDices[1] \"Midnight\": Colors", "missing member \"Pips\""},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"]["Body"] = "#12345"; },
                   "dice.json: MarketDices[1] \"Midnight\": Colors",
                   "Body must be a colour written \"#RRGGBB\", not \"#12345\""},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"]["Body"] = "#12345G"; },
                   "dice.json: MarketDices[1] \"Midnight\": Colors", "Body must be a colour"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"]["Rim"] = "#000000"; },
                   "dice.json: MarketDices[1] \"Midnight\": Colors", "unknown member \"Rim\""},
        // Grey pips on a slightly darker grey: the faces could not be read.
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"]["Pips"] = "#5A6070"; },
                   "dice.json: MarketDices[1] \"Midnight\": Colors",
                   "Pips \"#5A6070\" on Body \"#1B2340\" has a contrast of 2.46 : 1"},
        BrokenCase{"dice.json", [](Json& d) { Dice(d, 1)["Colors"]["OnePip"] = "#1B2341"; },
                   "dice.json: MarketDices[1] \"Midnight\": Colors",
                   "OnePip \"#1B2341\" on Body \"#1B2340\" has a contrast of 1.00 : 1"}));

INSTANTIATE_TEST_SUITE_P(
    Profile, ConfigLoaderBrokenTest,
    ::testing::Values(
        BrokenCase{"profile.json", [](Json& d) { d["ProfilSprites"] = Json::array(); },
                   "profile.json", "ProfilSprites must hold at least one avatar"},
        BrokenCase{"profile.json", [](Json& d) { d.erase("FemaleSprites"); }, "profile.json",
                   "missing member \"FemaleSprites\""},
        BrokenCase{"profile.json", [](Json& d) { d["ProfilSprites"][2] = 3; },
                   "profile.json: ProfilSprites[2]", "must be a non-empty asset name, not 3"},
        BrokenCase{"profile.json", [](Json& d) { d["GeneralSprites"][0] = ""; },
                   "profile.json: GeneralSprites[0]", "must be a non-empty asset name"},
        BrokenCase{"profile.json",
                   [](Json& d) {
                       d["FemaleSprites"] = Json::array();
                       d["GeneralSprites"] = Json::array();
                   },
                   "profile.json", "FemaleSprites and GeneralSprites are both empty"}));

TEST(ConfigLoaderTest, MalformedTextIsReportedNotACrash) {
    const struct {
        std::string text;
        const char* detail;
    } cases[] = {{"", "syntax error at byte 1 "},
                 {"{\"Rooms\": [", "syntax error at byte 12 "},
                 {"{\"Rooms\":\n [1,]}", "at byte 15 (line 2, column 5) while parsing value"},
                 {"\xff\xfe", "at byte 1"},
                 {"{\"Rooms\": \"\xc3\x28\"}", "ill-formed UTF-8"},
                 {"{\"Rooms\": 1e400}", "number overflow"}};
    for (const auto& c : cases) {
        const std::string message = Load("rooms.json", c.text);
        EXPECT_THAT(message, StartsWith("rooms.json: not valid JSON: ")) << c.text;
        EXPECT_THAT(message, HasSubstr(c.detail)) << c.text;
    }
    EXPECT_EQ(Load("dice.json", "42"), "dice.json: the top level must be an object, not number");
    // The message quoting the refused value once overflowed the stack writing it out.
    EXPECT_EQ(Load("rooms.json",
                   "{\"Rooms\": " + std::string(66000, '[') + std::string(66000, ']') + "}"),
              "rooms.json: nested deeper than 64 levels at byte 74");
}

TEST(ConfigLoaderTest, SkinColoursAreReadAndDefaultToTheClassicLook) {
    const auto loaded = Configuration::ParseDiceConfig(ValidDice().dump());
    ASSERT_TRUE(loaded) << loaded.Error();
    const auto& dice = loaded.Value().MarketDices;
    EXPECT_EQ(dice[0].Colors, Configuration::DiceColors{});
    const Configuration::DiceColors midnight{
        {0x1B, 0x23, 0x40}, {0xF2, 0xF4, 0xFA}, {0xF2, 0xF4, 0xFA}};
    // Without its own colour the one is painted like the other pips.
    EXPECT_EQ(dice[1].Colors, midnight);
    // The default itself must pass the rule it stands in for.
    const Configuration::DiceColors classic;
    EXPECT_GE(Configuration::ContrastRatio(classic.Body, classic.OnePip), 3.0);
    EXPECT_NEAR(Configuration::ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
}

TEST(ConfigLoaderTest, PricesBecomeInfNumbersTheStoreCanRead) {
    const auto loaded = Configuration::ParseDiceConfig(ValidDice().dump());
    ASSERT_TRUE(loaded) << loaded.Error();
    const auto& dice = loaded.Value().MarketDices;

    EXPECT_FALSE(dice[0].IsUnlockableAds);
    EXPECT_EQ(dice[0].UnlockPrice.GetExponent(), 0.0f);  // shown as "Free"

    EXPECT_FALSE(dice[1].IsUnlockableAds);
    EXPECT_EQ(dice[1].UnlockPrice.GetExponent(), 3.0f);
    EXPECT_FLOAT_EQ(dice[1].UnlockPrice.GetPrecision(), 2.5f);

    // The flag follows from the price's form even when not written.
    Json withoutFlag = ValidDice();
    withoutFlag["MarketDices"][2].erase("IsUnlockableAds");
    const auto implied = Configuration::ParseDiceConfig(withoutFlag.dump());
    ASSERT_TRUE(implied) << implied.Error();
    for (const auto* d : {&dice[2], &implied.Value().MarketDices[2]}) {
        EXPECT_TRUE(d->IsUnlockableAds);
        EXPECT_EQ(d->UnlockPrice.GetExponent(), 0.0f);
        EXPECT_EQ(d->UnlockPrice.GetPrecision(), 3.0f);  // the number of ads
    }
}

TEST(ConfigLoaderTest, StarterSkinIsTheLowestIdWhereverItIsAuthored) {
    Json d = ValidDice();
    Dice(d, 0)["DiceId"] = 5;
    Dice(d, 0)["UnlockPrice"] = 100;
    Dice(d, 1)["UnlockPrice"] = 0;  // DiceId 1 is now the lowest
    EXPECT_EQ(Load("dice.json", d.dump()), "");
}

TEST(ConfigLoaderTest, OneGenderMayRelyOnItsOwnListAlone) {
    Json d = ValidProfile();
    d["GeneralSprites"] = Json::array();
    EXPECT_EQ(Load("profile.json", d.dump()), "");
}

}  // namespace
