/*
 * Checks what happens to well-formed records whose values break the game's rules: some values make
 * the whole record damage, others are corrected with a warning, and borderline ones are kept. Each
 * case builds a record with one change, writes it where FileManager looks for that key, loads it
 * through the normal path and compares one member as JSON text. The log is captured afresh per
 * case, so warnings can be counted. A second test sends the same kinds of value through the cloud
 * copy, which is decoded from bytes without a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "RecordSamples.h"
#include "core/save/CloudData.h"
#include "core/save/DataConverter.h"
#include "core/save/FileManager.h"
#include "core/save/RecordJson.h"
#include "core/save/SaveGame.h"
#include "core/save/nrbf/NrbfWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Tesk::Save {
namespace {

namespace TestGraphs = Tesk::Save::TestGraphs;
using Testing::LogCapture;
using Testing::TempDir;

template <typename Fields>
std::vector<uint8_t> FileOf(const Fields& fields) {
    auto bytes = Nrbf::Write(*TestGraphs::Graph(fields, TestGraphs::kLibrary));
    EXPECT_TRUE(bytes) << bytes.Error();
    // ASSERT macros cannot be used in a function that returns a value, so a failed write is
    // recorded above and an empty file is handed on.
    return bytes ? bytes.Value() : std::vector<uint8_t>{};
}

// Gives a builder that starts from default fields and applies one change, so the changed value is
// what the case is about. `Fields` has to be named by the caller, since it cannot be deduced from
// a generic lambda.
template <typename Fields>
std::function<std::vector<uint8_t>()> With(std::function<void(Fields&)> change) {
    return [change] {
        Fields fields;
        change(fields);
        return FileOf(fields);
    };
}

// How the game reads the record's file: "damaged: <why>", or the JSON text of `member` (a dotted
// path) as loaded.
template <typename T>
std::string Outcome(std::string_view key, const std::string& member) {
    auto loaded = FileManager::Load<T>(key);
    if (!loaded) {
        return "damaged: " + loaded.Error();
    }
    nlohmann::ordered_json json = ToJson(loaded.Value().value());
    // Walks the dotted path one name at a time. For "Gold.text" (9 characters) the dot is at 4,
    // giving "Gold"; `from` becomes 5, no further dot is found, so the end counts as one and gives
    // "text"; `from` is then 10 and the loop stops.
    for (size_t from = 0; from <= member.size();) {
        const size_t dot = std::min(member.find('.', from), member.size());
        // A name the JSON object lacks comes back as null rather than as an error, so a misspelt
        // member shows up as the outcome "null".
        json = json[member.substr(from, dot - from)];
        from = dot + 1;
    }
    // Strings come back without quotes, and other values as JSON writes them: an integer zero is
    // "0" but a floating-point zero is "0.0", which is why the reward case expects the latter.
    return json.is_string() ? json.get<std::string>() : json.dump();
}

// Turns a key known only at run time into the record type the template needs, by trying the
// entries of the record list. A key that matches none gives an empty string.
std::string Outcome(std::string_view key, const std::string& member) {
    std::string outcome;
    ForEachRecordEntry([&](const auto& entry) {
        if (entry.Key == key) {
            outcome = Outcome<typename std::remove_cvref_t<decltype(entry)>::Type>(key, member);
        }
    });
    return outcome;
}

using TestGraphs::GameFields;
using TestGraphs::MinigameFields;
using TestGraphs::PlayerFields;
using TestGraphs::StatsFields;

// Values no game writes once loaded as healthy: gold showed as "-50K" or "InfinityK", and a bet
// of 3e9 ended the match with an exception. Gold, level and the stake are damage (no stand-in
// is honest, and the file is kept aside); counts and flags with a plain floor are corrected,
// with one warning each, and the rest of the record is kept.
TEST(RecordRulesTest, ValuesNoGameWritesAreDamageOrCorrected) {
    TempDir dir;
    FileManager::SetPersistentDataPath(dir.Path);
    // Opening a file for writing does not create its directory, so this must come after the path
    // is set and before the first case is written.
    std::filesystem::create_directories(FileManager::DataPath());
    struct Case {
        const char* Name;
        std::string_view Key;
        // Called only when the case runs, so building the table writes no records.
        std::function<std::vector<uint8_t>()> File;
        const char* Member;
        const char* Outcome;  // "damaged: ..." (a fragment of the error) or the value loaded
    };
    const std::string_view player = SaveGame::PlayerDataKey;
    const std::string_view game = SaveGame::GameDataKey;
    const std::string_view minigame = SaveGame::MiniGameDataKey;
    const std::string_view stats = SaveGame::StatsDataKey;
    const Case cases[] = {
        {"negative gold", player, With<PlayerFields>([](auto& p) {
             // The exponent comes first and the mantissa second: -5 at exponent 4 is -50,000.
             p.Gold = {4, -5};
         }),
         "Gold.text", "damaged: PlayerData.Gold holds mantissa -5 at exponent 4"},
        {"gold past any double when shown", player, With<PlayerFields>([](auto& p) {
             // 1e308 fits a double, but multiplied by 10^5 it passes the largest one, about
             // 1.8e308.
             p.Gold = {5, 1e308};
         }),
         "Gold.text", "damaged: PlayerData.Gold holds mantissa 1e+308"},
        {"gold at a negative exponent", player, With<PlayerFields>([](auto& p) {
             p.Gold = {-2, 5};
         }),
         "Gold.text", "damaged: PlayerData.Gold"},
        {"level 0", player, With<PlayerFields>([](auto& p) { p.Level = 0; }), "Level",
         "damaged: PlayerData.Level holds 0, below 1"},
        {"a balance of a million is kept", player, With<PlayerFields>([](auto& p) {
             p.Gold = {6, 1};
         }),
         "Gold.text", "1M"},
        {"negative experience", player, With<PlayerFields>([](auto& p) { p.Experience = -5; }),
         "Experience", "0"},
        {"another level's experience limit", player, With<PlayerFields>([](auto& p) {
             // The correction is not a fixed floor but follows from the level: level 3 needs 44
             // experience.
             p.Level = 3;
             p.MaxExperience = 0;
         }),
         "MaxExperience", "44"},
        {"negative ads watched", player, With<PlayerFields>([](auto& p) { p.DiceAdsWatched = -2; }),
         "DiceAdsWatched", "0"},
        {"a bet of 3e9", game, With<GameFields>([](auto& g) {
             // 3,000,000,000 is above the largest signed 32-bit integer, 2,147,483,647; the case
             // of 2.1e9 further down lies just below it.
             g.Bet = {9, 3};
         }),
         "Bet.text", "damaged: GameData.Bet holds mantissa 3 at exponent 9, which is not a stake"},
        {"a negative bet", game, With<GameFields>([](auto& g) {
             g.Bet = {1, -1};
         }),
         "Bet.text", "damaged: GameData.Bet"},
        {"a bet of 2.1e9 is kept", game, With<GameFields>([](auto& g) {
             g.Bet = {9, 2.1};
         }),
         "Bet.text", "2.1B"},
        {"a negative target", game, With<GameFields>([](auto& g) { g.Score = -250; }), "Score",
         "0"},
        {"a negative reward", game, With<GameFields>([](auto& g) { g.Reward = -1.5f; }), "Reward",
         "0.0"},
        {"a third starting player", game, With<GameFields>([](auto& g) { g.StartingPlayer = 2; }),
         "StartingPlayer", "0"},
        {"negative spins", minigame, With<MinigameFields>([](auto& m) { m.Spin = -1; }), "Spin",
         "0"},
        {"negative scratch cards", minigame, With<MinigameFields>([](auto& m) { m.Scratch = -3; }),
         "Scratch", "0"},
        {"negative seven-up tickets", minigame,
         With<MinigameFields>([](auto& m) { m.SevenUp = -2147483647 - 1; }), "SevenUp", "0"},
        {"negative games played", stats,
         With<StatsFields>([](auto& s) { s.SoloGameStats->GamesPlayed = -1; }),
         "SoloGameStats.GamesPlayed", "0"},
        {"negative wins", stats,
         With<StatsFields>([](auto& s) { s.MultiplayerGameStats->GameWin = -3; }),
         "MultiplayerGameStats.GameWin", "0"},
        {"a negative best score", stats,
         With<StatsFields>([](auto& s) { s.SoloGameStats->MaxScore = -9; }),
         "SoloGameStats.MaxScore", "0"},
        {"negative gold earned", stats, With<StatsFields>([](auto& s) {
             s.MultiplayerGameStats->GoldEarned = {{3, -2}};
         }),
         "MultiplayerGameStats.GoldEarned.text", "0"},
        {"a highest balance past any double when shown", stats, With<StatsFields>([](auto& s) {
             // This works out at 1e310, past any double. In a player's gold that is damage; in the
             // statistics it is only corrected to zero.
             s.SoloGameStats->MaxGold = {{2, 1e308}};
         }),
         "SoloGameStats.MaxGold.text", "0"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.File();
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the load. Opening it also truncates what an earlier case left under the same key.
        std::ofstream(FileManager::PathFor(c.Key), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        LogCapture log;
        const std::string outcome = Outcome(c.Key, c.Member);
        const std::string expected = c.Outcome;
        if (expected.starts_with("damaged: ")) {
            // The prefix is checked apart from the fragment, so a loaded value that happened to
            // contain the fragment could not pass. The 9 characters cut off below are "damaged: ".
            EXPECT_TRUE(outcome.starts_with("damaged: ")) << c.Name << ": " << outcome;
            EXPECT_NE(outcome.find(expected.substr(9)), std::string::npos)
                << c.Name << ": " << outcome;
            // A refused record reports through its error alone; a warning would claim that a value
            // had been corrected.
            EXPECT_TRUE(log.Warnings.empty()) << c.Name;
            continue;
        }
        EXPECT_EQ(outcome, expected) << c.Name;
        // The case's name decides the check: one ending in "is kept" must load without a warning,
        // any other that loads must give exactly one. Renaming a case can therefore change what it
        // tests.
        if (std::string_view(c.Name).ends_with("is kept")) {
            EXPECT_TRUE(log.Warnings.empty()) << c.Name;
            continue;
        }
        // Stops here before the first warning is indexed, and lets the remaining cases run.
        if (log.Warnings.size() != 1) {
            ADD_FAILURE() << c.Name << ": " << log.Warnings.size() << " warnings";
            continue;
        }
        std::string member = c.Member;
        // The warning names the member itself, so "SoloGameStats.MaxGold.text" loses its last 5
        // characters and is looked for as "SoloGameStats.MaxGold held".
        if (member.ends_with(".text")) {
            member.resize(member.size() - 5);
        }
        EXPECT_TRUE(log.Warnings[0].starts_with(std::string(c.Key) + ".dat: ")) << log.Warnings[0];
        EXPECT_NE(log.Warnings[0].find(member + " held "), std::string::npos) << log.Warnings[0];
        EXPECT_NE(log.Warnings[0].find("; read as "), std::string::npos) << log.Warnings[0];
    }
}

// The cloud copy comes in through the same rules as the records' files.
TEST(RecordRulesTest, TheCloudCopyMeetsTheSameRules) {
    TestGraphs::CloudFields cloud{TestGraphs::SamplePlayer(), TestGraphs::SampleMinigame(),
                                  TestGraphs::SampleDice(), TestGraphs::SampleStats()};
    cloud.PlayerData.Gold = {4, -5};
    std::vector<uint8_t> bytes = FileOf(cloud);
    auto refused = DataConverter::ByteArrayToObject<CloudData>(std::span<const uint8_t>(bytes));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().find("PlayerData.Gold holds mantissa -5"), std::string::npos)
        << refused.Error();

    // With the gold valid again at 50,000, only values that can be corrected remain, so the same
    // copy now loads.
    cloud.PlayerData.Gold = {4, 5};
    cloud.MinigameData.Spin = -1;
    bytes = FileOf(cloud);
    LogCapture log;
    auto read = DataConverter::ByteArrayToObject<CloudData>(std::span<const uint8_t>(bytes));
    ASSERT_TRUE(read && read.Value()) << read.Error();
    EXPECT_EQ(read.Value()->MinigameData.Spin, 0);
    EXPECT_EQ(read.Value()->PlayerData.Gold.ToString(), "50K");
    ASSERT_EQ(log.Warnings.size(), 2u);  // the sample's wins of -3 too
    // The minigames' warning comes before that of the statistics, so the order of the two matters
    // here.
    EXPECT_NE(log.Warnings[0].find("MinigameData.Spin held -1"), std::string::npos)
        << log.Warnings[0];
}

}  // namespace
}  // namespace Tesk::Save
