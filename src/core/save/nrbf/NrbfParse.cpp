/*
 * Turns a .NET binary-serialized byte stream into flat tables of libraries and object records,
 * leaving the references between objects as plain ids. A single cursor moves forward through the
 * input: the header, then top-level records up to the end marker. A class record may contain
 * further records; those are filed under their own ids, and the parent keeps a reference. Class
 * layouts are remembered by id so that later records can reuse them, and a library has to be
 * defined before something names it. Storage for what the stream describes is charged to a budget
 * that the caller shares with the next pass.
 */
#include <algorithm>
#include <bit>
#include <limits>
#include <set>

#include "core/save/nrbf/NrbfRecords.h"
#include "core/util/Utf8.h"

namespace Tesk::Save::Nrbf::Records {

namespace {

using Wire::BinaryType;
using Wire::RecordType;

// Codes outside these eleven are refused where a type is read, so WireSize and DecodePrimitive can
// count on a type they handle. A type added here needs a case in both of those too.
bool IsSupported(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
    }
    return false;
}

// Builds the value by shifts, so neither the host's byte order nor the alignment of the input
// matters. The bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234, or 4660, for a 16-bit type.
template <class T>
T LittleEndian(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    // Floating-point types take over the bit pattern unchanged; a numeric cast would convert the
    // integer's value instead.
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else {
        // The unsigned type of the same width comes first, then the sign is applied: FE FF becomes
        // 65534 and, as Int16, -2.
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
}

// Every read is checked against what is left; the first failure stops the parse and keeps its
// reason, so callers only test the returned flag.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, Budget& budget) : _bytes(bytes), _budget(budget) {}

    Result<Stream> Run();

private:
    // A view of the caller's buffer. Primitive array records keep spans into it, so the buffer has
    // to outlive the parsed stream.
    std::span<const std::uint8_t> _bytes;
    Budget& _budget;
    // The next unread byte. Take alone moves it, and not past the end, which keeps the subtraction
    // in Left from wrapping.
    std::size_t _at = 0;
    std::string _error;
    Stream _stream;
    // Layouts by the object id of the class record that carried them; a ClassWithId record names
    // that id instead of repeating the members.
    std::map<std::int32_t, std::shared_ptr<const ClassLayout>> _layouts;

    // Returns false so that a check can be written as "condition || Fail(...)". The position is
    // where the cursor stands: past a value that was read and then refused, but in front of one
    // that did not fit.
    bool Fail(std::string error) {
        if (_error.empty()) {
            _error = std::move(error) + " at byte " + std::to_string(_at);
        }
        return false;
    }

    std::size_t Left() const { return _bytes.size() - _at; }

    bool Spend(std::size_t bytes) { return _budget.Spend(bytes) || Fail(_budget.Message()); }

    // Makes room for one more element, charging the vector's next block before it is taken.
    template <class T>
    bool Grow(std::vector<T>& items) {
        if (items.size() < items.capacity()) {
            return true;
        }
        // The step is chosen here rather than left to push_back so that the charge matches the
        // block requested. As the capacity goes 4, 8, 16, the charges are for 4, 4 and 8 elements.
        const std::size_t next = std::max<std::size_t>(4, items.capacity() * 2);
        if (!Spend((next - items.capacity()) * sizeof(T))) {
            return false;
        }
        items.reserve(next);
        return true;
    }

    // Comparing with the bytes left, instead of adding count to the cursor, cannot overflow
    // however large count is. On failure the cursor stays put.
    bool Take(std::size_t count, const std::uint8_t*& start) {
        if (Left() < count) {
            return Fail("unexpected end of stream");
        }
        start = _bytes.data() + _at;
        _at += count;
        return true;
    }

    bool ReadByte(std::uint8_t& value) {
        const std::uint8_t* at = nullptr;
        if (!Take(1, at)) {
            return false;
        }
        value = *at;
        return true;
    }

    bool ReadInt32(std::int32_t& value) {
        const std::uint8_t* at = nullptr;
        if (!Take(4, at)) {
            return false;
        }
        value = LittleEndian<std::int32_t>(at);
        return true;
    }

    // Counts are signed on the wire. Refusing negative ones here lets callers cast to size_t
    // without getting a huge number.
    bool ReadCount(std::int32_t& value, std::string_view what) {
        if (!ReadInt32(value)) {
            return false;
        }
        return value >= 0 || Fail("negative " + std::string(what));
    }

    bool ReadString(std::string& text);
    bool ReadPrimitiveType(PrimitiveType& type);
    bool ReadPrimitive(PrimitiveType type, Primitive& value);
    bool ReadLibrary();
    bool ReadLibraryId(std::int32_t& id);
    bool AddObject(std::int32_t id, Record record);
    bool ReadRecord(std::uint8_t type, int depth, std::int32_t* id);
    bool ReadClass(RecordType type, int depth, std::int32_t& id);
    bool ReadLayout(bool system, ClassLayout& layout);
    bool ReadMemberTypes(ClassLayout& layout, std::int32_t count);
    bool ReadMemberValue(const MemberType& type, int depth, RawValue& value);
    bool ReadObjectArray(int depth, std::int32_t& id);
    bool ReadPrimitiveArray(std::int32_t& id);
    bool ReadStringRecord(std::int32_t& id);
};

// Lengths are 7-bit groups, least significant first, at most five bytes for a 31-bit length.
bool Parser::ReadString(std::string& text) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        std::uint8_t byte = 0;
        if (!ReadByte(byte)) {
            return false;
        }
        // The fifth byte may supply just bits 28 to 30. The mask also covers its continuation bit,
        // so a sixth byte is never read and the shift stays below 32.
        if (shift == 28 && (byte & 0xF8) != 0) {
            return Fail("string length out of range");
        }
        // For example AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    const std::uint8_t* start = nullptr;
    // The length is held against the remaining input first and the budget second, both before the
    // string allocates.
    if (!Take(length, start) || !Spend(Budget::Heap(length))) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(start), length);
    return Tesk::IsUtf8(text) || Fail("string is not valid UTF-8");
}

bool Parser::ReadPrimitiveType(PrimitiveType& type) {
    std::uint8_t code = 0;
    if (!ReadByte(code)) {
        return false;
    }
    if (!IsSupported(code)) {
        return Fail("unsupported primitive type " + std::to_string(code));
    }
    type = static_cast<PrimitiveType>(code);
    return true;
}

bool Parser::ReadPrimitive(PrimitiveType type, Primitive& value) {
    const std::uint8_t* start = nullptr;
    if (!Take(WireSize(type), start)) {
        return false;
    }
    // Boolean is the one type whose decoding can fail, so the message fits every failure here.
    return DecodePrimitive(type, start, value) || Fail("Boolean is neither 0 nor 1");
}

bool Parser::ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!ReadInt32(id) || !ReadString(name)) {
        return false;
    }
    // Zero has to stay free: the resolver takes a layout with library id 0 for a core-library
    // class.
    if (id <= 0) {
        return Fail("library id " + std::to_string(id) + " out of range");
    }
    if (!Spend(Budget::kMapNode + sizeof(std::pair<const std::int32_t, std::string>))) {
        return false;
    }
    if (!_stream.Libraries.emplace(id, std::move(name)).second) {
        return Fail("library id " + std::to_string(id) + " defined twice");
    }
    return true;
}

// Libraries must already be defined at this point in the stream; a forward reference to one is an
// error, unlike references to objects.
bool Parser::ReadLibraryId(std::int32_t& id) {
    if (!ReadInt32(id)) {
        return false;
    }
    return _stream.Libraries.count(id) != 0 || Fail("unknown library id " + std::to_string(id));
}

// Files a finished record under its id. Class, string and array records all end up here, so a
// duplicate id is caught whichever kinds collide. Negative ids are accepted.
bool Parser::AddObject(std::int32_t id, Record record) {
    if (id == 0) {
        return Fail("object id 0");
    }
    if (!Spend(Budget::kMapNode + sizeof(std::pair<const std::int32_t, Record>))) {
        return false;
    }
    if (!_stream.Objects.emplace(id, std::move(record)).second) {
        return Fail("object id " + std::to_string(id) + " defined twice");
    }
    return true;
}

// Runs once per parser, since the stream is moved out at the end. The root id is stored unchecked;
// whether it names an object is found out by the resolver.
Result<Stream> Parser::Run() {
    std::uint8_t type = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    // The && chain fixes the order in which the header fields are consumed. The header id is read
    // just to step over it.
    bool ok = ReadByte(type) &&
              (type == static_cast<std::uint8_t>(RecordType::SerializedStreamHeader) ||
               Fail("not a serialization header")) &&
              ReadInt32(_stream.RootId) && ReadInt32(headerId) && ReadInt32(major) &&
              ReadInt32(minor) &&
              ((major == Wire::kMajorVersion && minor == Wire::kMinorVersion) ||
               Fail("unsupported format version"));
    // A stream that stops without an end marker fails in ReadByte, so leaving the loop with ok set
    // means the marker was seen.
    while (ok) {
        ok = ReadByte(type);
        if (ok && type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
            break;
        }
        ok = ok && ReadRecord(type, 0, nullptr);
    }
    if (ok && Left() != 0) {
        ok = Fail("bytes after the message end");
    }
    if (!ok) {
        return Result<Stream>::Fail(_error);
    }
    return Result<Stream>::Ok(std::move(_stream));
}

// Reads a record that stands on its own (a library, a class, a string or an array); `id`
// receives the id of the object it defines.
bool Parser::ReadRecord(std::uint8_t type, int depth, std::int32_t* id) {
    // Class members and array entries pass depth + 1, so this bounds the recursion that nested
    // records would otherwise drive as deep as the input likes.
    if (depth > kMaxDepth) {
        return Fail("records nested too deeply");
    }
    std::int32_t defined = 0;
    bool ok = false;
    switch (static_cast<RecordType>(type)) {
        case RecordType::BinaryLibrary:
            // A null id marks a top-level call. Members deal with library records themselves, and
            // a library defines no object whose id could be returned.
            return id == nullptr ? ReadLibrary() : Fail("unexpected library record");
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            ok = ReadClass(static_cast<RecordType>(type), depth, defined);
            break;
        case RecordType::BinaryObjectString:
            ok = ReadStringRecord(defined);
            break;
        case RecordType::BinaryArray:
            ok = ReadObjectArray(depth, defined);
            break;
        case RecordType::ArraySinglePrimitive:
            ok = ReadPrimitiveArray(defined);
            break;
        default:
            return Fail("unexpected record type " + std::to_string(type));
    }
    if (ok && id != nullptr) {
        *id = defined;
    }
    return ok;
}

// Reads a class record in three steps: its id, its layout (looked up or read in place) and then
// one value for each member in layout order.
bool Parser::ReadClass(RecordType type, int depth, std::int32_t& id) {
    if (!ReadInt32(id)) {
        return false;
    }
    std::shared_ptr<const ClassLayout> layout;
    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId = 0;
        if (!ReadInt32(metadataId)) {
            return false;
        }
        // The metadata has to come earlier in the stream, because without the layout the length of
        // the values that follow is unknown.
        auto known = _layouts.find(metadataId);
        if (known == _layouts.end()) {
            return Fail("class id " + std::to_string(id) + " refers to unknown class metadata");
        }
        layout = known->second;
    } else {
        // Charges the layout with its shared pointer's block and the map node that will hold it;
        // the names and types are charged in ReadLayout.
        if (!Spend(sizeof(ClassLayout) + 16 + Budget::kMapNode +
                   sizeof(std::pair<const std::int32_t, std::shared_ptr<const ClassLayout>>))) {
            return false;
        }
        auto read = std::make_shared<ClassLayout>();
        if (!ReadLayout(type == RecordType::SystemClassWithMembersAndTypes, *read)) {
            return false;
        }
        layout = read;
        // The layout is registered before the values are read, so a nested record of the same
        // class can already refer to it, as in a chain of nodes.
        if (!_layouts.emplace(id, layout).second) {
            return Fail("object id " + std::to_string(id) + " defined twice");
        }
    }
    // Values are appended as they are read, so a layout shared by many short records cannot
    // make the reader allocate for members the stream does not hold.
    ClassRecord record{layout, {}};
    for (const MemberType& memberType : layout->MemberTypes) {
        RawValue value;
        if (!ReadMemberValue(memberType, depth, value) || !Grow(record.Values)) {
            return false;
        }
        record.Values.push_back(std::move(value));
    }
    // The object is added after its members, so nested objects enter the table before their
    // parent. An id reused by a nested object therefore shows up as a duplicate when the parent is
    // added.
    return AddObject(id, std::move(record));
}

// Reads the parts in wire order: class name, member count, all names, all types and, for classes
// outside the core library, the library id.
bool Parser::ReadLayout(bool system, ClassLayout& layout) {
    std::int32_t count = 0;
    if (!ReadString(layout.Name) || !ReadCount(count, "member count")) {
        return false;
    }
    // Each member needs at least its name's length byte and its type byte.
    if (static_cast<std::size_t>(count) > Left() / 2) {
        return Fail("member count larger than the stream");
    }
    // The names, their types and the set that finds duplicates.
    const std::size_t perMember =
        sizeof(std::string) + sizeof(MemberType) + Budget::kMapNode + sizeof(std::string);
    // Charged before the two reserve calls, so a large count is refused by the budget rather than
    // by the allocator. The text of long names is charged separately as it is read.
    if (!Spend(static_cast<std::size_t>(count) * perMember)) {
        return false;
    }
    layout.MemberNames.reserve(static_cast<std::size_t>(count));
    layout.MemberTypes.reserve(static_cast<std::size_t>(count));
    std::set<std::string> seen;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name;
        // The set keeps a second copy of the name.
        if (!ReadString(name) || !Spend(Budget::Heap(name.size()))) {
            return false;
        }
        if (!seen.insert(name).second) {
            return Fail("member " + name + " appears twice");
        }
        layout.MemberNames.push_back(std::move(name));
    }
    if (!ReadMemberTypes(layout, count)) {
        return false;
    }
    return system || ReadLibraryId(layout.LibraryId);
}

// The types come in two runs: first one kind byte for each member, then the extra details of those
// members that need them, in the same order. Hence the two loops.
bool Parser::ReadMemberTypes(ClassLayout& layout, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint8_t code = 0;
        if (!ReadByte(code)) {
            return false;
        }
        // PrimitiveArray is the highest kind, so a single comparison makes the cast below valid.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return Fail("unknown member type " + std::to_string(code));
        }
        // The fillers stay in place for kinds without details. A library id of 0 is also what a
        // core-library class keeps, since its details hold just a name.
        layout.MemberTypes.push_back({static_cast<BinaryType>(code), PrimitiveType::Int32, {}, 0});
    }
    for (MemberType& type : layout.MemberTypes) {
        bool ok = true;
        switch (type.Binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                ok = ReadPrimitiveType(type.Primitive);
                break;
            case BinaryType::SystemClass:
                ok = ReadString(type.ClassName);
                break;
            case BinaryType::Class:
                ok = ReadString(type.ClassName) && ReadLibraryId(type.LibraryId);
                break;
            default:
                break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Reads one value as its declared type directs. Whether a referenced or nested object really
// matches that type is left to the resolver, because a reference may point to a record further on.
bool Parser::ReadMemberValue(const MemberType& type, int depth, RawValue& value) {
    // Primitive members are stored as bare bytes with no record type in front, so the declared
    // type alone tells how many to take.
    if (type.Binary == BinaryType::Primitive) {
        Primitive primitive;
        if (!ReadPrimitive(type.Primitive, primitive)) {
            return false;
        }
        value = primitive;
        return true;
    }
    // Loops just to step over library records; each pass consumes input, so it ends with the
    // stream at the latest.
    for (;;) {
        std::uint8_t record = 0;
        std::int32_t id = 0;
        if (!ReadByte(record)) {
            return false;
        }
        switch (static_cast<RecordType>(record)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary()) {
                    return false;
                }
                continue;  // a library may precede the record that first uses it
            case RecordType::ObjectNull:
                value = NullRef{};
                return true;
            case RecordType::MemberReference:
                if (!ReadInt32(id)) {
                    return false;
                }
                value = Ref{id};
                return true;
            // The nested record goes into the object table and the member keeps its id, so the
            // resolver sees the same thing as for a reference. Arrays cannot appear inline here; a
            // member reaches them by reference.
            case RecordType::BinaryObjectString:
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                if (!ReadRecord(record, depth + 1, &id)) {
                    return false;
                }
                value = Ref{id};
                return true;
            default:
                return Fail("unexpected record type " + std::to_string(record) + " in a member");
        }
    }
}

bool Parser::ReadStringRecord(std::int32_t& id) {
    StringRecord record;
    return ReadInt32(id) && ReadString(record.Text) && AddObject(id, std::move(record));
}

// Only the shape lists use: one dimension of class references and null runs.
bool Parser::ReadObjectArray(int depth, std::int32_t& id) {
    ObjectArrayRecord array;
    std::uint8_t shape = 0;
    std::int32_t rank = 0;
    std::uint8_t elementType = 0;
    if (!ReadInt32(id) || !ReadByte(shape) || !ReadInt32(rank)) {
        return false;
    }
    if (shape != Wire::kSingleArray || rank != 1) {
        return Fail("unsupported array shape");
    }
    if (!ReadCount(array.Length, "array length") || !ReadByte(elementType)) {
        return false;
    }
    if (elementType != static_cast<std::uint8_t>(BinaryType::Class)) {
        return Fail("unsupported array element type");
    }
    if (!ReadString(array.ElementName) || !ReadLibraryId(array.LibraryId)) {
        return false;
    }
    // Counts array slots, not entries, since one null run can fill many slots. The array length is
    // not held against the bytes left for the same reason: a few bytes may stand for a long run of
    // nulls.
    std::int64_t filled = 0;
    while (filled < array.Length) {
        std::uint8_t record = 0;
        std::int32_t count = 1;
        if (!ReadByte(record)) {
            return false;
        }
        switch (static_cast<RecordType>(record)) {
            case RecordType::ObjectNull:
                break;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t small = 0;
                if (!ReadByte(small)) {
                    return false;
                }
                count = small;
                break;
            }
            case RecordType::ObjectNullMultiple:
                if (!ReadInt32(count)) {
                    return false;
                }
                break;
            case RecordType::MemberReference:
            case RecordType::ClassWithId:
            case RecordType::ClassWithMembersAndTypes: {
                std::int32_t ref = 0;
                // A reference is kept by id without looking it up; an inline class is parsed now
                // and contributes the id it defined.
                bool ok = record == static_cast<std::uint8_t>(RecordType::MemberReference)
                              ? ReadInt32(ref)
                              : ReadRecord(record, depth + 1, &ref);
                if (!ok || !Grow(array.Entries)) {
                    return false;
                }
                array.Entries.push_back(Ref{ref});
                ++filled;
                continue;
            }
            default:
                return Fail("unexpected record type " + std::to_string(record) + " in an array");
        }
        // An empty run is refused as well as one that is too long. With length 5 and 2 slots
        // filled, a run of 3 ends the array exactly and a run of 4 fails.
        if (count <= 0 || count > array.Length - filled) {
            return Fail("null run does not fit the array");
        }
        if (!Grow(array.Entries)) {
            return false;
        }
        // A run costs one entry whatever its count, so memory here follows the size of the input
        // and not the declared length.
        array.Entries.push_back(NullRun{count});
        filled += count;
    }
    return AddObject(id, std::move(array));
}

bool Parser::ReadPrimitiveArray(std::int32_t& id) {
    PrimitiveArrayRecord array;
    if (!ReadInt32(id) || !ReadCount(array.Length, "array length") ||
        !ReadPrimitiveType(array.ElementType)) {
        return false;
    }
    const std::size_t size = WireSize(array.ElementType);
    // Dividing avoids a product that could overflow. With 10 bytes left and 4-byte elements, at
    // most 2 fit.
    if (static_cast<std::size_t>(array.Length) > Left() / size) {
        return Fail("array longer than the stream");
    }
    const std::uint8_t* start = nullptr;
    const std::size_t bytes = static_cast<std::size_t>(array.Length) * size;
    if (!Take(bytes, start)) {
        return false;
    }
    // The elements stay in the input buffer, so no copy is made or charged; the resolver decodes
    // those it needs.
    array.Bytes = std::span<const std::uint8_t>(start, bytes);
    Primitive check;
    // Decodes each element and discards it, so that a bad Boolean is reported here and the
    // resolver may ignore DecodePrimitive's result.
    for (std::size_t at = 0; at < bytes; at += size) {
        if (!DecodePrimitive(array.ElementType, start + at, check)) {
            return Fail("Boolean is neither 0 nor 1");
        }
    }
    return AddObject(id, std::move(array));
}

}  // namespace

// Bytes one value takes in the stream, which can be less than a Primitive takes in memory.
std::size_t WireSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
            return 8;
    }
    // Reached for a value outside the enum's cases; being nonzero, it keeps divisions by the width
    // defined.
    return 1;
}

// Reads WireSize(type) bytes without a bounds check, so the caller has to make sure they are
// there.
bool DecodePrimitive(PrimitiveType type, const std::uint8_t* bytes, Primitive& value) {
    switch (type) {
        case PrimitiveType::Boolean:
            // Value is written even when the byte is refused: 2 stores false and returns false, so
            // the result has to be tested before the value is used.
            value = bytes[0] == 1;
            return bytes[0] <= 1;
        case PrimitiveType::Byte:
            value = bytes[0];
            break;
        case PrimitiveType::SByte:
            value = LittleEndian<std::int8_t>(bytes);
            break;
        case PrimitiveType::Int16:
            value = LittleEndian<std::int16_t>(bytes);
            break;
        case PrimitiveType::UInt16:
            value = LittleEndian<std::uint16_t>(bytes);
            break;
        case PrimitiveType::Int32:
            value = LittleEndian<std::int32_t>(bytes);
            break;
        case PrimitiveType::UInt32:
            value = LittleEndian<std::uint32_t>(bytes);
            break;
        case PrimitiveType::Int64:
            value = LittleEndian<std::int64_t>(bytes);
            break;
        case PrimitiveType::UInt64:
            value = LittleEndian<std::uint64_t>(bytes);
            break;
        case PrimitiveType::Single:
            value = LittleEndian<float>(bytes);
            break;
        case PrimitiveType::Double:
            value = LittleEndian<double>(bytes);
            break;
    }
    return true;
}

// Used as the error text by both the parser and the resolver when a charge is refused.
std::string Budget::Message() const {
    return "the stream expands beyond its own size (the reader's budget is " +
           std::to_string(_limit) + " bytes)";
}

// What parsing spends stays charged to the caller's budget. The returned stream points into bytes,
// which must therefore stay alive while it is used.
Result<Stream> Parse(std::span<const std::uint8_t> bytes, Budget& budget) {
    return Parser(bytes, budget).Run();
}

}  // namespace Tesk::Save::Nrbf::Records
