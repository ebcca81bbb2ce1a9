/*
 * Holds the record codec to two references that share one set of names: graphs built in
 * RecordSamples.h and byte files in the fuzz corpus. Sample finds a graph by name and CorpusFile
 * reads the bytes of the same name. ExpectRoundTrip ties the two together, going from graph to
 * record and back, then from record to bytes. The other tests look at single fields after a
 * decode, at absent data, and at graphs and names that the codec has to refuse with a message.
 */
#include "core/save/RecordCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RecordSamples.h"
#include "core/save/CloudData.h"
#include "core/save/DataConverter.h"
#include "core/save/GameData.h"
#include "core/save/SettingsData.h"
#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save {
namespace {

namespace TestGraphs = Tesk::Save::TestGraphs;

// The samples are byte-identical to what Mono's formatter writes for the same objects (the
// interop test checks that), and the corpus holds those bytes.
std::vector<uint8_t> CorpusFile(const std::string& name) {
    // Built from this source file's own path, so the working directory of the test run does not
    // matter, but the source tree has to be in place.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / (name + ".bin");
    // A name without a file gives an empty vector here, not an exception.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const Nrbf::Object& Sample(const std::string& name) {
    // Built once on first use and kept until the program ends, which is why a reference into a
    // graph can be returned.
    static const auto samples = TestGraphs::AllSamples(RecordCodec::LibraryName);
    for (const auto& s : samples) {
        if (s.Name == name) {
            return *s.Graph;
        }
    }
    throw std::runtime_error("no sample " + name);
}

// Reading a sample into the real record and writing it again gives the very same graph, so the
// game's own files are the runtime's bytes.
template <typename T>
void ExpectRoundTrip(const std::string& name) {
    T record;
    std::string error;
    ASSERT_TRUE(RecordCodec::FromGraph(Sample(name), record, error)) << name << ": " << error;
    EXPECT_EQ(Nrbf::Dump(*RecordCodec::ToGraph(record)), Nrbf::Dump(Sample(name))) << name;

    // Decoded only to show that the file is readable; the bytes compared below come from the
    // record that was filled from the graph.
    T fromBytes;
    ASSERT_TRUE(RecordCodec::Decode(CorpusFile(name), fromBytes, error)) << name << ": " << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RecordCodec::Encode(record, bytes, error)) << error;
    EXPECT_EQ(bytes, CorpusFile(name)) << name;
}

TEST(RecordCodecTest, RecordsWriteTheRuntimesBytes) {
    for (const char* name : {"settings", "settings_default"}) {
        ExpectRoundTrip<SettingsData>(name);
    }
    for (const char* name : {"player", "player_alt", "player_default"}) {
        ExpectRoundTrip<PlayerData>(name);
    }
    for (const char* name : {"game", "game_default"}) {
        ExpectRoundTrip<GameData>(name);
    }
    ExpectRoundTrip<MinigameData>("minigame");
    // dice_large is not in this list, since a record does not keep an element array of 300 slots
    // for two entries.
    for (const char* name : {"dice", "dice_empty"}) {
        ExpectRoundTrip<DiceData>(name);
    }
    ExpectRoundTrip<StatsData>("stats");
    ExpectRoundTrip<CloudData>("cloud");
}

TEST(RecordCodecTest, FieldsComeBackFromTheRuntimesFiles) {
    std::string error;
    PlayerData player;
    ASSERT_TRUE(RecordCodec::Decode(CorpusFile("player"), player, error)) << error;
    EXPECT_EQ(player.Level, 100);
    EXPECT_EQ(player.Experience, 9876543210123);
    EXPECT_EQ(player.PlayerName,
              "J\xC3\xB6ns \xC3\x85kesson \xE2\x9A\x80\xE2\x9A\x85 \xF0\x9F\x8E\xB2");
    EXPECT_EQ(player.Gold.RawExponent(), 45);
    EXPECT_FALSE(player.Dirty);  // a stored flag means nothing once loaded

    DiceData dice;
    ASSERT_TRUE(RecordCodec::Decode(CorpusFile("dice_large"), dice, error)) << error;
    ASSERT_EQ(dice.DiceSaveData.size(), 2u);  // the count, not the element array's 300 slots
    EXPECT_EQ(dice.DiceInUse, 4);
    // The argument is an id and not a position: the list has only two entries.
    EXPECT_TRUE(dice.GetDice(4)->IsUsing);

    const std::vector<uint8_t> cloudBytes = CorpusFile("cloud");
    auto cloud = DataConverter::ByteArrayToObject<CloudData>(std::span<const uint8_t>(cloudBytes));
    // Two levels are checked: the outer one says that decoding worked, the inner one that there
    // was an object at all.
    ASSERT_TRUE(cloud && cloud.Value()) << cloud.Error();
    EXPECT_EQ(cloud.Value()->StatsData.SoloGameStats.MaxGold.ToString(),
              cloud.Value()->StatsData.MultiplayerGameStats.MaxGold.ToString());
    // No bytes at all is a success with an empty value, unlike the junk below, which is an error
    // with a message.
    auto none = DataConverter::ByteArrayToObject<CloudData>(std::nullopt);
    EXPECT_TRUE(none && !none.Value());
    auto nothing = DataConverter::ObjectToByteArray<CloudData>(nullptr);
    EXPECT_TRUE(nothing && !nothing.Value());
    const std::vector<uint8_t> junk = {0, 1, 2};
    auto refused = DataConverter::ByteArrayToObject<CloudData>(std::span<const uint8_t>(junk));
    EXPECT_TRUE(!refused && !refused.Error().empty());
}

TEST(RecordCodecTest, DamagedOrForeignGraphsAreRefused) {
    struct Case {
        const char* file;
        const char* why;
    };
    for (const Case& c : {Case{"dice_holes", "not a die"}, Case{"stats_nulls", "gold amount"}}) {
        std::string error;
        // The file name's prefix picks the record type to decode into.
        if (std::string(c.file).starts_with("dice")) {
            DiceData dice;
            EXPECT_FALSE(RecordCodec::Decode(CorpusFile(c.file), dice, error));
        } else {
            StatsData stats;
            EXPECT_FALSE(RecordCodec::Decode(CorpusFile(c.file), stats, error));
        }
        EXPECT_NE(error.find(c.why), std::string::npos) << c.file << ": " << error;
    }
    std::string error;
    GameData game;
    // The file itself is sound but holds another class; the message has to name the class that was
    // found.
    EXPECT_FALSE(RecordCodec::Decode(CorpusFile("player"), game, error));
    EXPECT_NE(error.find("Tesk.Save.PlayerData"), std::string::npos) << error;

    // An enum value the game does not know is damage, not undefined behaviour.
    Nrbf::Object graph = Sample("game");
    for (auto& m : graph.Members) {
        if (m.Name == "Diff") {
            // Changes this test's own copy, so the static sample stays as it was for the other
            // tests.
            std::get<Nrbf::Enum>(m.Value).Value = int32_t{7};
        }
    }
    EXPECT_FALSE(RecordCodec::FromGraph(graph, game, error));
    EXPECT_NE(error.find("Diff holds 7"), std::string::npos) << error;
}

TEST(RecordCodecTest, NamesThatAreNotUtf8CannotBeWritten) {
    PlayerData player;
    // A lone lead byte: in UTF-8, C3 must be followed by a continuation byte.
    player.PlayerName = "\xC3";
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(RecordCodec::Encode(player, bytes, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Tesk::Save
