/*
 * Feeds byte streams to Nrbf::Read and Nrbf::ReadRoot and checks the object graph or the error
 * they return. Good streams mostly come from Nrbf::Write over the shared samples and are compared
 * through Nrbf::Dump, so those round trips show that reader and writer agree with each other. Bad
 * streams are spelled out record by record with Stream, or made by cutting and damaging written
 * bytes. Errors are matched by a fragment of their message, so rewording a message in the reader
 * can break these tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostileStreams.h"
#include "RecordSamples.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace {

namespace Nrbf = Tesk::Save::Nrbf;
using Bytes = std::vector<std::uint8_t>;
using Tesk::Save::TestGraphs::AllSamples;
using Tesk::Save::TestGraphs::kLibrary;

// A failed write is recorded as a test failure and yields empty bytes, so the caller's read then
// fails too. EXPECT is used because the ASSERT macros need a function that returns void.
Bytes MustWrite(const Nrbf::Object& root) {
    auto bytes = Nrbf::Write(root);
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes ? bytes.Value() : Bytes{};
}

using Tesk::Save::TestStreams::Chain;
using Tesk::Save::TestStreams::Stream;
namespace Hostile = Tesk::Save::TestStreams;

TEST(NrbfReader, ReadsEverySampleBackEqual) {
    for (const auto& sample : AllSamples(kLibrary)) {
        SCOPED_TRACE(sample.Name);
        auto read = Nrbf::ReadRoot(MustWrite(*sample.Graph), sample.Graph->ClassName);
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(Nrbf::Dump(*read.Value()), Nrbf::Dump(*sample.Graph));
    }
}

TEST(NrbfReader, AcceptsAnyLibraryNameAndFindsMembersByName) {
    const std::string other = "Yatzy.Old, Version=3.0.0.0, Culture=neutral, PublicKeyToken=null";
    for (const auto& sample : AllSamples(other)) {
        SCOPED_TRACE(sample.Name);
        auto read = Nrbf::Read(MustWrite(*sample.Graph));
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read.Value()->LibraryName, other);
        EXPECT_EQ(Nrbf::Dump(*read.Value()), Nrbf::Dump(*sample.Graph));
    }

    // A later build that added a member and reordered the rest still yields every member.
    Nrbf::Object player{"Tesk.Save.PlayerData", other, {}};
    // "Level" sits behind a member the caller does not know, so a lookup by position would miss
    // it. A null string and an absent member differ: "UserID" is found but holds no Text, while
    // Find on "Gold" gives a null pointer.
    player.Add("NewField", 1.5).Add("Level", std::int32_t{12}).Add("UserID", Nrbf::String{});
    auto read = Nrbf::ReadRoot(MustWrite(player), "Tesk.Save.PlayerData");
    ASSERT_TRUE(read) << read.Error();
    ASSERT_NE(read.Value()->Get<std::int32_t>("Level"), nullptr);
    EXPECT_EQ(*read.Value()->Get<std::int32_t>("Level"), 12);
    EXPECT_FALSE(read.Value()->Get<Nrbf::String>("UserID")->Text);
    EXPECT_EQ(read.Value()->Find("Gold"), nullptr);
}

TEST(NrbfReader, KeepsASharedObjectShared) {
    // The index relies on the order of AllSamples: a sample inserted before this one makes the
    // test read another graph, and the lambda below dereferences the members without checking that
    // they exist.
    auto read = Nrbf::Read(MustWrite(*AllSamples(kLibrary)[12].Graph));  // stats
    ASSERT_TRUE(read) << read.Error();
    auto maxGold = [&](const char* block) {
        return (*read.Value()->Get<Nrbf::ObjectPtr>(block))->Get<Nrbf::ObjectPtr>("MaxGold")->get();
    };
    // Addresses are compared, not contents, so two equal copies of MaxGold would fail. The
    // pointers stay valid because read still owns the graph.
    EXPECT_EQ(maxGold("SoloGameStats"), maxGold("MultiplayerGameStats"));
}

TEST(NrbfReader, RejectsARootOfAnotherClass) {
    auto read = Nrbf::ReadRoot(MustWrite(*AllSamples(kLibrary)[0].Graph), "Tesk.Save.PlayerData");
    ASSERT_FALSE(read);
    // The message has to name the class found in the stream, not just the one that was asked for.
    EXPECT_NE(read.Error().find("Tesk.Save.SettingsData"), std::string::npos);
}

TEST(NrbfReader, FailsCleanlyOnHostileStreams) {
    struct Case {
        const char* Name;
        Stream Input;
        const char* Error;
    };
    // This stream serves twice: with one byte added it becomes the "bytes after the end" case, and
    // unchanged it must be accepted below, which shows that the builder's basic records are not
    // what makes the other cases fail.
    Stream valid = Stream().Header().Library().Node(1, "A").Null().End();
    Stream trailing = valid;
    trailing.U8(0);
    // String lengths come in groups of seven bits, lowest first, with the high bit set while more
    // follow. FF FF 7F therefore announces 2,097,151 bytes where none follow, and FF FF FF FF 7F
    // carries 35 one bits, too many for a 32-bit length. The absurd array length expects a
    // complaint about record 11, the end record standing where the first element belongs, so the
    // reader has to get as far as the elements in spite of the declared length.
    const std::vector<Case> cases = {
        {"empty input", Stream(), "unexpected end"},
        {"no header", Stream().U8(1).I32(1).I32(1), "not a serialization header"},
        {"other format version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0), "version"},
        {"no message end", Stream().Header().Library().Node(1, "A").Null(), "unexpected end"},
        {"bytes after the end", trailing, "after the message end"},
        {"unknown record", Stream().Header().U8(0x42), "unexpected record type 66"},
        {"string past the end", Stream().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0x7F),
         "unexpected end"},
        {"string length overflow",
         Stream().Header().U8(12).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
         "out of range"},
        {"invalid UTF-8", Stream().Header().U8(12).I32(2).Str("\xC0\x80"), "UTF-8"},
        {"absurd member count", Stream().Header().Library().U8(5).I32(1).Str("A").I32(0x7FFFFFFF),
         "member count"},
        {"negative member count", Stream().Header().Library().U8(5).I32(1).Str("A").I32(-1),
         "negative member count"},
        {"duplicate member",
         Stream().Header().Library().U8(5).I32(1).Str("A").I32(2).Str("x").Str("x"),
         "appears twice"},
        {"unknown library", Stream().Header().Library().U8(5).I32(1).Str("A").I32(0).I32(7),
         "unknown library id 7"},
        {"library id zero", Stream().Header().Library(0), "out of range"},
        {"Boolean of 2",
         Stream()
             .Header()
             .Library()
             .U8(5)
             .I32(1)
             .Str("A")
             .I32(1)
             .Str("b")
             .U8(0)
             .U8(1)
             .I32(2)
             .U8(2)
             .End(),
         "Boolean"},
        {"unknown metadata", Stream().Header().U8(1).I32(1).I32(42), "unknown class metadata"},
        {"duplicate object id",
         Stream().Header().Library().Node(1, "A").Null().U8(1).I32(1).I32(1).Null().End(),
         "defined twice"},
        {"unknown reference", Stream().Header().Library().Node(1, "A").Ref(99).End(),
         "unknown object 99"},
        {"missing root", Stream().Header(9).Library().Node(1, "A").Null().End(),
         "unknown object 9"},
        {"self reference", Stream().Header().Library().Node(1, "A").Ref(1).End(), "cyclic"},
        {"cycle of two",
         Stream().Header().Library().Node(1, "A").Ref(3).U8(1).I32(3).I32(1).Ref(1).End(),
         "cyclic"},
        {"root is a string", Stream().Header(5).U8(6).I32(5).Str("x").End(), "not a class object"},
        {"member of another class",
         Stream().Header().Library().Node(1, "A").Ref(3).Node(3, "B").Null().End(), "another type"},
        {"string for a class",
         Stream().Header().Library().Node(1, "A").Ref(3).U8(6).I32(3).Str("x").End(),
         "a string where a class"},
        {"references too deep", Chain(Nrbf::kMaxDepth + 5), "too deeply"},
        {"list beyond the stream's size",
         Stream()
             .Header()
             .Library()
             .ListHolder(3)
             .List(3, 4, 0x7FFFFFF0)
             .Array(4, 0x7FFFFFF0)
             .U8(14)
             .I32(0x7FFFFFF0)
             .End(),
         "beyond its own size"},
        {"list count above capacity",
         Stream().Header().Library().ListHolder(3).List(3, 4, 5).Array(4, 2).U8(13).U8(2).End(),
         "exceeds its capacity"},
        {"negative list count",
         Stream().Header().Library().ListHolder(3).List(3, 4, -1).Array(4, 0).End(),
         "negative count"},
        {"absurd array length", Stream().Header().Library().Array(4, 0x7FFFFFFF).End(),
         "unexpected record type 11"},
        {"null run past the array", Stream().Header().Library().Array(4, 2).U8(13).U8(3).End(),
         "does not fit"},
        {"list elements not an array",
         Stream().Header().Library().ListHolder(3).List(3, 4, 0).U8(6).I32(4).Str("x").End(),
         "not an array"},
        {"primitive array past the end", Stream().Header().U8(15).I32(4).I32(1000).U8(8).End(),
         "longer than the stream"},
    };
    // The first stream that is wrongly accepted ends the test, since the next check needs an error
    // to look into.
    for (const Case& c : cases) {
        auto read = Nrbf::Read(c.Input.Data);
        ASSERT_FALSE(read) << c.Name;
        EXPECT_NE(read.Error().find(c.Error), std::string::npos) << c.Name << ": " << read.Error();
    }
    EXPECT_TRUE(Nrbf::Read(valid.Data)) << Nrbf::Read(valid.Data).Error();
    // The chains are five objects below and five above kMaxDepth, so the test does not pin the
    // exact depth at which reading stops.
    EXPECT_TRUE(Nrbf::Read(Chain(Nrbf::kMaxDepth - 5).Data));
}

TEST(NrbfReader, ResolvesAnArraySharedByListsOnce) {
    // The 50 list records have different ids but agree in array, size and version, and the test
    // expects one shared list object for them. Copied per list, the 4,096 bytes would grow to
    // 204,800.
    auto read = Nrbf::Read(Hostile::SharedPrimitiveArray(50, 4096, /*sameVersion=*/true).Data);
    ASSERT_TRUE(read) << read.Error();
    const auto* first = read.Value()->Get<Nrbf::PrimitiveListPtr>("m0");
    const auto* last = read.Value()->Get<Nrbf::PrimitiveListPtr>("m49");
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->get(), last->get());
    EXPECT_EQ((*first)->Items.size(), 4096u);
}

// Each of these once made the reader build many times the file's size (a 2.9 MB file of the
// first shape ran out of memory); now each stays within its budget and fails as damage.
TEST(NrbfReader, RefusesStreamsThatWouldOutgrowTheirBudget) {
    struct Case {
        const char* Name;
        Stream Input;
    };
    // Each shape is small on disk but large once built. 20,000 copies of 1 MB come to about 21 GB,
    // and 5,000 lists over 1,048,576 slots to about 5.2 billion slots from a single five-byte null
    // run. An empty string costs six bytes in the stream. The wide objects hold 2000 * 100 * 200 =
    // 40 million characters of names, while an object after the first takes just 109 bytes.
    const std::vector<Case> cases = {
        {"20,000 lists over one 1 MB array", Hostile::SharedPrimitiveArray(20000, 1 << 20)},
        {"lists over one array of null slots", Hostile::SharedObjectArray(5000, 1 << 20)},
        {"a million empty strings", Hostile::EmptyStrings(1 << 20)},
        {"objects copying long member names", Hostile::WideObjects(2000, 100, 200)},
    };
    for (const Case& c : cases) {
        auto read = Nrbf::Read(c.Input.Data);
        ASSERT_FALSE(read) << c.Name;
        EXPECT_NE(read.Error().find("beyond its own size"), std::string::npos)
            << c.Name << ": " << read.Error();
    }
    // The same shapes at a real save's scale read fine.
    EXPECT_TRUE(Nrbf::Read(Hostile::SharedPrimitiveArray(20, 64).Data));
    EXPECT_TRUE(Nrbf::Read(Hostile::SharedObjectArray(20, 64).Data));
    EXPECT_TRUE(Nrbf::Read(Hostile::EmptyStrings(100).Data));
    EXPECT_TRUE(Nrbf::Read(Hostile::WideObjects(20, 10, 20).Data));
}

TEST(NrbfReader, RejectsInlineRecordsNestedWithoutEnd) {
    // Inline records each opening the next: the parser must stop at its depth bound.
    Stream s;
    s.Header().Library();
    // Each record stands directly in the "Next" slot of the one before, so the nesting arises
    // while parsing, unlike Chain, whose objects are linked by references. The last object never
    // gets its member: a reader with no depth bound would run off the data and report an
    // unexpected end instead.
    for (int id = 1; id < 200; ++id) {
        id == 1 ? s.Node(id, "A") : s.U8(1).I32(id).I32(1);
    }
    auto read = Nrbf::Read(s.Data);
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error().find("too deeply"), std::string::npos) << read.Error();
}

TEST(NrbfReader, FailsCleanlyOnEveryTruncationAndSurvivesCorruption) {
    for (const auto& sample : AllSamples(kLibrary)) {
        SCOPED_TRACE(sample.Name);
        const Bytes bytes = MustWrite(*sample.Graph);
        // The message end is the last byte written, so every shorter prefix is incomplete and must
        // be refused, the empty one included.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(Nrbf::Read(prefix)) << "prefix of " << length << " bytes";
        }
    }
    // Any outcome is fine for a damaged byte, as long as it is an outcome.
    const Bytes cloud = MustWrite(*AllSamples(kLibrary).back().Graph);
    for (std::size_t at = 0; at < cloud.size(); ++at) {
        // 0x00, 0x01 and 0x09 are record types that the streams here use, for the header, a
        // repeated class and a reference. 0x7F and 0x80 lie on either side of the continuation bit
        // in string lengths, and 0xFF sets all bits.
        for (int value : {0x00, 0x01, 0x09, 0x7F, 0x80, 0xFF}) {
            Bytes damaged = cloud;
            damaged[at] = static_cast<std::uint8_t>(value);
            auto read = Nrbf::Read(damaged);
            // A damaged byte may still give a readable stream, for instance inside a number. What
            // must not happen is a crash, a hang or a failure without a message.
            EXPECT_TRUE(read || !read.Error().empty());
        }
    }
}

}  // namespace
