/*
 * Checks the bytes Nrbf::Write produces for object graphs and the graphs it must refuse. Whole
 * outputs are compared with corpus files and with one stream spelled out by hand, while the list
 * tests compare just the piece after an array's head or at the end of the stream. The expected
 * bytes contain object and library ids, so they depend on the order in which the writer hands out
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "RecordSamples.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace {

namespace Nrbf = Tesk::Save::Nrbf;
using Bytes = std::vector<std::uint8_t>;
using Tesk::Save::TestGraphs::AllSamples;
using Tesk::Save::TestGraphs::kLibrary;

// The fuzz corpus holds our writer's files for the samples, checked byte for byte against
// Mono's BinaryFormatter by the interop test; here they pin the writer where Mono is absent.
Bytes CorpusFile(const std::string& name) {
    // The path starts from this source file as the compiler recorded it, so the source tree must
    // still be readable there when the test runs. A file that cannot be opened gives empty bytes,
    // which the sample test rejects before it compares anything.
    auto path =
        std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus" / (name + ".bin");
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes MustWrite(const Nrbf::Object& root) {
    auto bytes = Nrbf::Write(root);
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes ? bytes.Value() : Bytes{};
}

// Wraps a value as the single member of a root object, so that values which cannot be a root
// themselves can be written. The list tests count on this fixed shape: root 1, library 2, list 3,
// array 4 and the first entry 5.
Nrbf::Object Holder(Nrbf::Value value) {
    Nrbf::Object object{"Holder", "L", {}};
    object.Add("Value", std::move(value));
    return object;
}

TEST(NrbfWriter, WritesTheRuntimesBytesForEverySample) {
    for (const auto& sample : AllSamples(kLibrary)) {
        SCOPED_TRACE(sample.Name);
        Bytes expected = CorpusFile(sample.Name);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(MustWrite(*sample.Graph), expected);
    }
}

TEST(NrbfWriter, LaysOutASmallObjectAsTheRuntimeDoes) {
    Nrbf::Object object{"A", "L", {}};
    object.Add("N", std::int32_t{-2});
    // Integers take four bytes, lowest first, so -2 ends up as FE FF FF FF. Strings carry their
    // length in front. The 2 after the member's type bytes is the library id, which must match the
    // library record before it.
    const Bytes
        expected =
            {
                0x00, 1,    0,    0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,
                0,    0,    0,    0, 0,             // header
                0x0C, 2,    0,    0, 0, 1,    'L',  // library 2
                0x05, 1,    0,    0, 0, 1,    'A',  1,    0,    0,    0,    1,
                'N',  0x00, 0x08, 2, 0, 0,    0,    0xFE, 0xFF, 0xFF, 0xFF,  // the member's value
                0x0B,                                                        // message end
            };
    EXPECT_EQ(MustWrite(object), expected);
}

// The element array's tail, after its head, for lists of one class with these entries.
TEST(NrbfWriter, FoldsNullSlotsIntoNullRuns) {
    struct Case {
        int Entries;  // leading non-null entries
        int Nulls;    // null entries after them, within the count
        int Capacity;
        Bytes Tail;
    };
    // Null items and unused capacity are written alike and merge into one run: one entry, two
    // nulls and capacity 4 leave three empty slots, hence 0D 3. A single empty slot is 0A, a run
    // of 2 to 255 is 0D with a one-byte count, and 256 needs 0E with a four-byte count, 00 01 00
    // 00.
    const std::vector<Case> cases = {
        {0, 0, 0, {}},
        {1, 0, 1, {0x09, 5, 0, 0, 0}},
        {0, 1, 1, {0x0A}},
        {0, 0, 2, {0x0D, 2}},
        {0, 1, 255, {0x0D, 255}},
        {0, 0, 256, {0x0E, 0, 1, 0, 0}},
        {1, 2, 4, {0x09, 5, 0, 0, 0, 0x0D, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Entries << " entries, " << c.Nulls << " nulls, capacity " << c.Capacity);
        Nrbf::ObjectList list{{"E", "L"}, {}, c.Capacity, 0};
        for (int i = 0; i < c.Entries; ++i) {
            list.Items.push_back(Nrbf::Share(Nrbf::Object{"E", "L", {}}));
        }
        // Growing the vector appends null pointers that count as items, unlike the capacity beyond
        // them, which is not in Items at all.
        list.Items.resize(list.Items.size() + static_cast<std::size_t>(c.Nulls));
        Bytes bytes = MustWrite(Holder(Nrbf::Share(list)));
        // The array's head ends with its element class: class E of library 2.
        const Bytes head = {0x04, 1, 'E', 2, 0, 0, 0};
        auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
        ASSERT_NE(at, bytes.end());
        Bytes tail(at + static_cast<std::ptrdiff_t>(head.size()), bytes.end());
        // Something must follow the expected tail, at least the message end. The check also keeps
        // the iterator arithmetic below within the vector.
        ASSERT_GT(tail.size(), c.Tail.size());
        EXPECT_EQ(Bytes(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(c.Tail.size())),
                  c.Tail);
    }
}

TEST(NrbfWriter, WritesAPrimitiveListAsAPrimitiveArrayThatReadsBack) {
    Nrbf::PrimitiveList list{Nrbf::PrimitiveType::Boolean, {true, false, true}, 4, 3};
    Nrbf::Object holder = Holder(Nrbf::Share(list));
    Bytes bytes = MustWrite(holder);
    // Three items in a capacity of 4 give an array of length 4 whose unused slot is written as 0.
    // The bytes are the record type, id 4, length 4, the element type, the values 1 0 1 0 and the
    // message end.
    const Bytes array = {0x0F, 4, 0, 0, 0, 4, 0, 0, 0, 0x01, 1, 0, 1, 0, 0x0B};
    ASSERT_GE(bytes.size(), array.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(array.size()), bytes.end()), array);

    auto read = Nrbf::Read(bytes);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(Nrbf::Dump(*read.Value()), Nrbf::Dump(holder));
}

TEST(NrbfWriter, RejectsGraphsTheFormatCannotCarry) {
    // Both objects have the same class, library and member name and differ just in the type of
    // "A", 32 against 64 bits, so comparing member names would not be enough to catch this.
    auto twoLayouts = [] {
        Nrbf::Object first{"E", "L", {}};
        first.Add("A", std::int32_t{1});
        Nrbf::Object second{"E", "L", {}};
        second.Add("A", std::int64_t{1});
        Nrbf::Object root{"R", "L", {}};
        root.Add("X", Nrbf::Share(first)).Add("Y", Nrbf::Share(second));
        return root;
    };
    // Add accepts the second "A" without complaint; refusing it is left to Write. The reader
    // rejects such a class as well.
    auto duplicateNames = [] {
        Nrbf::Object root{"R", "L", {}};
        root.Add("A", true).Add("A", false);
        return root;
    };
    struct Case {
        const char* Name;
        Nrbf::Object Root;
    };
    // In the first case 0xC3 opens a two-byte UTF-8 sequence that "(" cannot continue. An empty
    // pointer is refused as a member's value, although null entries inside a list are allowed. The
    // capacity case has two null items, which count against a capacity of 1.
    const std::vector<Case> cases = {
        {"invalid UTF-8", Holder(Nrbf::String{"\xC3("})},
        {"empty pointer", Holder(Nrbf::ObjectPtr{})},
        {"capacity below count",
         Holder(Nrbf::Share(Nrbf::ObjectList{{"E", "L"}, {nullptr, nullptr}, 1, 0}))},
        {"primitive item of another type",
         Holder(Nrbf::Share(Nrbf::PrimitiveList{Nrbf::PrimitiveType::Int32, {1.5}, 1, 0}))},
        {"non-integer enum", Holder(Nrbf::Enum{{"E", "L"}, 1.0})},
        {"one class, two layouts", twoLayouts()},
        {"duplicate member names", duplicateNames()},
        {"object without library", Nrbf::Object{"R", "", {}}},
    };
    for (const Case& c : cases) {
        auto bytes = Nrbf::Write(c.Root);
        EXPECT_FALSE(bytes) << c.Name;
        EXPECT_FALSE(bytes.Error().empty()) << c.Name;
    }
}

}  // namespace
