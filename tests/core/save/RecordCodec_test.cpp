/*
 * Checks that save records convert to and from the runtime's binary format without loss, and that
 * streams which do not fit a record are refused with a telling error. One name selects both a
 * sample graph and a corpus file, so a record can be compared as a graph and as bytes. The refusal
 * tests copy a sample, change one detail in the copy, and either read the graph straight into a
 * record or write it to bytes and decode those. The samples are shared by the tests and must never
 * be edited in place.
 */
#include "core/save/RecordCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string_view>

#include "RecordSamples.h"
#include "core/save/CloudData.h"
#include "core/save/DataConverter.h"
#include "core/save/GameData.h"
#include "core/save/SettingsData.h"
#include "core/save/nrbf/NrbfValue.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace Tesk::Save {
namespace {

namespace TestGraphs = Tesk::Save::TestGraphs;

// The samples are byte-identical to what Mono's formatter writes for the same objects (the
// interop test checks that), and the corpus holds those bytes.
std::vector<uint8_t> CorpusFile(const std::string& name) {
    // The corpus is found from this source's path as compiled in, so the source tree must still be
    // there when the test runs.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / (name + ".bin");
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error here; the caller notices
    // when decoding fails or the bytes differ.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Returns a reference into a list built on the first call and kept until the program ends, so it
// stays valid across tests. An unknown name throws, which fails the test that asked.
const Nrbf::Object& Sample(const std::string& name) {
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
    // ASSERT_TRUE leaves only this helper, so the calling test goes on to its next sample after a
    // failure.
    ASSERT_TRUE(RecordCodec::FromGraph(Sample(name), record, error)) << name << ": " << error;
    EXPECT_EQ(Nrbf::Dump(*RecordCodec::ToGraph(record)), Nrbf::Dump(Sample(name))) << name;

    T fromBytes;
    ASSERT_TRUE(RecordCodec::Decode(CorpusFile(name), fromBytes, error)) << name << ": " << error;
    std::vector<uint8_t> bytes;
    // Encodes the record that came from the graph, not `fromBytes`: the comparison ties the writer
    // to the corpus, while the decode above proves only that the same bytes are accepted.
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
    // The name mixes two-, three- and four-byte UTF-8 sequences, so each multi-byte length has to
    // survive decoding.
    EXPECT_EQ(player.PlayerName,
              "J\xC3\xB6ns \xC3\x85kesson \xE2\x9A\x80\xE2\x9A\x85 \xF0\x9F\x8E\xB2");
    EXPECT_EQ(player.Gold.RawExponent(), 45);
    EXPECT_FALSE(player.Dirty);  // a stored flag means nothing once loaded

    DiceData dice;
    ASSERT_TRUE(RecordCodec::Decode(CorpusFile("dice_large"), dice, error)) << error;
    ASSERT_EQ(dice.DiceSaveData.size(), 2u);  // the count, not the element array's 300 slots
    EXPECT_EQ(dice.DiceInUse, 4);
    EXPECT_TRUE(dice.GetDice(4)->IsUsing);

    const std::vector<uint8_t> cloudBytes = CorpusFile("cloud");
    // The converter's result has two layers: the outer one says whether conversion worked, the
    // inner one whether there was anything to convert. Absent input is therefore a success holding
    // nothing, while junk bytes are a failure with a message.
    auto cloud = DataConverter::ByteArrayToObject<CloudData>(std::span<const uint8_t>(cloudBytes));
    ASSERT_TRUE(cloud && cloud.Value()) << cloud.Error();
    EXPECT_EQ(cloud.Value()->StatsData.SoloGameStats.MaxGold.ToString(),
              cloud.Value()->StatsData.MultiplayerGameStats.MaxGold.ToString());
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
    // These bytes decode well as a PlayerData, so only the class check can refuse them, and the
    // message names the class that was found.
    EXPECT_FALSE(RecordCodec::Decode(CorpusFile("player"), game, error));
    EXPECT_NE(error.find("Tesk.Save.PlayerData"), std::string::npos) << error;

    // An enum value the game does not know is damage, not undefined behaviour.
    Nrbf::Object graph = Sample("game");
    for (auto& m : graph.Members) {
        if (m.Name == "Diff") {
            // The enum is held by value in the member, so this changes the copied graph and leaves
            // the shared sample as it was.
            std::get<Nrbf::Enum>(m.Value).Value = int32_t{7};
        }
    }
    EXPECT_FALSE(RecordCodec::FromGraph(graph, game, error));
    EXPECT_NE(error.find("Diff holds 7"), std::string::npos) << error;
}

using Edit = std::function<void(Nrbf::Object&)>;

// A copy of the graph with `edit` made to every object of the class (the writer holds each
// class to one layout).
Nrbf::ObjectPtr Edited(const Nrbf::Object& object, std::string_view className, const Edit& edit) {
    // This copy still shares its nested objects with the original, so the loop replaces each one
    // with an edited copy of its own. The recursion dereferences without a check and follows links
    // to their end: the graph must hold no null objects and no cycles.
    Nrbf::Object copy = object;
    for (Nrbf::Member& m : copy.Members) {
        if (const auto* nested = std::get_if<Nrbf::ObjectPtr>(&m.Value)) {
            m.Value = Edited(**nested, className, edit);
        } else if (const auto* list = std::get_if<Nrbf::ObjectListPtr>(&m.Value)) {
            Nrbf::ObjectList items = **list;
            for (Nrbf::ObjectPtr& item : items.Items) {
                item = Edited(*item, className, edit);
            }
            m.Value = Nrbf::Share(std::move(items));
        }
    }
    // The edit runs after the children are rebuilt, so an object that the edit itself puts in is
    // not visited or edited again.
    if (copy.ClassName == className) {
        edit(copy);
    }
    return Nrbf::Share(std::move(copy));
}

// The search result is used unchecked, so each object of the edited class must have the member.
// The strings are captured by value because the edit runs after this function has returned.
Edit Rename(std::string from, std::string to) {
    return [=](Nrbf::Object& o) {
        std::ranges::find(o.Members, from, &Nrbf::Member::Name)->Name = to;
    };
}
// Unlike a rename, dropping a name that is not there changes nothing, so a misspelt name would
// leave the graph healthy.
Edit Drop(std::string name) {
    return
        [=](Nrbf::Object& o) { std::erase_if(o.Members, [&](auto& m) { return m.Name == name; }); };
}
Edit Set(std::string name, Nrbf::Value value) {
    return [=](Nrbf::Object& o) {
        std::ranges::find(o.Members, name, &Nrbf::Member::Name)->Value = value;
    };
}
Edit Add(std::string name, Nrbf::Value value) {
    return [=](Nrbf::Object& o) { o.Add(name, value); };
}

template <typename T>
std::string DecodeError(std::span<const uint8_t> bytes) {
    T record;
    std::string error;
    return RecordCodec::Decode(bytes, record, error) ? "" : error;
}

// Why the bytes are not a record of the graph's class, or empty when they are one.
std::string DecodeError(const std::string& className, std::span<const uint8_t> bytes) {
    if (className == "Tesk.Save.SettingsData") {
        return DecodeError<SettingsData>(bytes);
    }
    if (className == "Tesk.Save.PlayerData") {
        return DecodeError<PlayerData>(bytes);
    }
    if (className == "Tesk.Save.GameData") {
        return DecodeError<GameData>(bytes);
    }
    if (className == "Tesk.Save.DiceData") {
        return DecodeError<DiceData>(bytes);
    }
    if (className == "Tesk.Save.StatsData") {
        return DecodeError<StatsData>(bytes);
    }
    // Any class not listed above also ends here, so a new kind of record needs its own branch or
    // it is decoded as a CloudData.
    return DecodeError<CloudData>(bytes);
}

// A member renamed by one byte once read as healthy with that member at its default (a
// player's gold back to 5K), and the next save wrote the default over the file. The runtime's
// reader refuses a stream whose members are not exactly its class's; so does ours.
TEST(RecordCodecTest, MembersOtherThanExactlyTheClassesAreDamage) {
    struct Case {
        const char* Name;
        const char* Sample;
        const char* Class;  // the objects changed
        Edit Change;
        const char* Error;
    };
    const char* players = "Tesk.Save.PlayerData";
    const Nrbf::TypeRef playMode{"PlayMode", TestGraphs::kLibrary};
    // Nrbf::Enum takes a type and a value but no member name, so the misnamed enum is built as an
    // ordinary object with the right class name.
    Nrbf::Object renamedEnum{"Difficulty", TestGraphs::kLibrary, {}};
    renamedEnum.Add("value_x", int32_t{2});
    // The list has no items, so its element class is the one thing left to object to.
    const Nrbf::ObjectList otherList{
        {"Tesk.Save.DiceData+DiceSkin", TestGraphs::kLibrary}, {}, 0, 0};
    // The changed class may lie deep in the sample, and the error names the class that owns the
    // member, not the path from the root: gold renamed inside the cloud copy still reads
    // "PlayerData.Gold is missing". A rename leaves both a member missing and one too many; the
    // missing one is what the message must mention.
    const Case cases[] = {
        {"Gold renamed Golx", "player", players, Rename("Gold", "Golx"),
         "PlayerData.Gold is missing"},
        {"Experience renamed", "player", players, Rename("Experience", "Experiencf"),
         "PlayerData.Experience is missing"},
        {"a member dropped", "game", "Tesk.Save.GameData", Drop("Score"),
         "GameData.Score is missing"},
        {"a member the class lacks", "settings", "Tesk.Save.SettingsData",
         Add("IsVibrationOn", true), "SettingsData.IsVibrationOn is not a member"},
        {"a member of the wrong type", "player", players, Set("Level", int64_t{100}),
         "PlayerData.Level has the wrong type"},
        {"gold's exponent renamed", "player", "InfNumber", Rename("_exponent", "_exponenu"),
         "InfNumber._exponent is missing"},
        {"a bet without its mantissa", "game", "InfNumber", Drop("_precision"),
         "InfNumber._precision is missing"},
        {"gold with a third member", "stats", "InfNumber", Add("_sign", int32_t{1}),
         "InfNumber._sign is not a member"},
        {"a die's member renamed", "dice", "Tesk.Save.DiceData+DiceSave",
         Rename("IsUsing", "IsUsinf"), "DiceSave.IsUsing is missing"},
        {"statistics without a member", "stats", "Tesk.Save.StatsData+StatsHelper",
         Drop("MaxScore"), "StatsHelper.MaxScore is missing"},
        {"an enum's value__ renamed", "game", "Tesk.Save.GameData",
         Set("Diff", Nrbf::Share(renamedEnum)), "GameData.Diff is not an enumeration value"},
        {"an enum of another type", "game", "Tesk.Save.GameData",
         Set("Diff", Nrbf::Enum{playMode, int32_t{1}}),
         "GameData.Diff is a PlayMode where a Difficulty belongs"},
        {"a list of another class", "dice_empty", "Tesk.Save.DiceData",
         Set("DiceSaveData", Nrbf::Share(otherList)),
         "DiceData.DiceSaveData is not a list of dice"},
        {"the cloud copy's gold renamed", "cloud", players, Rename("Gold", "Golx"),
         "PlayerData.Gold is missing"},
        {"the cloud copy without its statistics", "cloud", "Tesk.Save.CloudData", Drop("StatsData"),
         "CloudData.StatsData is missing"},
        {"the cloud copy's dice with a price", "cloud", "Tesk.Save.DiceData+DiceSave",
         Add("Price", int32_t{5}), "DiceSave.Price is not a member"},
    };
    for (const Case& c : cases) {
        const Nrbf::ObjectPtr graph = Edited(Sample(c.Sample), c.Class, c.Change);
        // Writing must succeed, so that the refusal below comes from reading the record and not
        // from a graph that could not be written.
        auto bytes = Nrbf::Write(*graph);
        ASSERT_TRUE(bytes) << c.Name << ": " << bytes.Error();
        const std::string error = DecodeError(graph->ClassName, bytes.Value());
        // An accepted record gives an empty error, which cannot contain the fragment, so wrongly
        // accepting the bytes fails here too.
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Name << ": '" << error << "'";
    }

    // Members are found by name: the order they come in does not matter.
    Nrbf::Object reordered = Sample("player");
    // Only the top level is reversed; nested objects such as the gold keep their order.
    std::ranges::reverse(reordered.Members);
    PlayerData player;
    std::string error;
    ASSERT_TRUE(RecordCodec::FromGraph(reordered, player, error)) << error;
    EXPECT_EQ(player.Level, 100);
}

TEST(RecordCodecTest, NamesThatAreNotUtf8CannotBeWritten) {
    PlayerData player;
    // 0xC3 opens a two-byte sequence and nothing follows it, so the string is cut off in the
    // middle of a character.
    player.PlayerName = "\xC3";
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(RecordCodec::Encode(player, bytes, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Tesk::Save
