#pragma once

// The records of a stream as the reader's first pass finds them, before references between them
// are followed. Only the reader uses these.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/save/nrbf/NrbfFormat.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::Nrbf::Records {

/// A member's declared type; LibraryId is 0 for core-library classes.
struct MemberType {
    Wire::BinaryType Binary = Wire::BinaryType::Primitive;
    PrimitiveType Primitive = PrimitiveType::Int32;
    std::string ClassName;
    std::int32_t LibraryId = 0;
};

/// A class layout, shared by every record of the class.
struct ClassLayout {
    std::string Name;
    std::int32_t LibraryId = 0;
    std::vector<std::string> MemberNames;
    std::vector<MemberType> MemberTypes;
};

/// A reference to another record by id.
struct Ref {
    std::int32_t Id = 0;
};

/// A null reference.
struct NullRef {};

/// A member value: primitives are read in place, everything else is a record elsewhere.
using RawValue = std::variant<Primitive, Ref, NullRef>;

struct ClassRecord {
    std::shared_ptr<const ClassLayout> Layout;
    std::vector<RawValue> Values;
};

struct StringRecord {
    std::string Text;
};

/// One entry of an object array: a reference or a run of null slots.
struct NullRun {
    std::int32_t Count = 0;
};
using ArrayEntry = std::variant<Ref, NullRun>;

struct ObjectArrayRecord {
    std::string ElementName;
    std::int32_t LibraryId = 0;
    std::int32_t Length = 0;
    std::vector<ArrayEntry> Entries;
};

/// A primitive array's elements stay in the input until a list needs them.
struct PrimitiveArrayRecord {
    PrimitiveType ElementType = PrimitiveType::Int32;
    std::int32_t Length = 0;
    std::span<const std::uint8_t> Bytes;
};

using Record = std::variant<ClassRecord, StringRecord, ObjectArrayRecord, PrimitiveArrayRecord>;

/// Everything the first pass found.
struct Stream {
    std::int32_t RootId = 0;
    std::map<std::int32_t, std::string> Libraries;
    std::map<std::int32_t, Record> Objects;
};

/// What the reader may allocate for one stream, shared by both passes: every record, value,
/// string, list slot and map node it keeps is charged at its size in memory, so a stream that
/// would make the reader build more than the limit fails as damage instead of exhausting memory.
class Budget {
public:
    explicit Budget(std::size_t limit) : _limit(limit) {}

    /// Charges `bytes`; false once the total would pass the limit (nothing is charged then).
    bool Spend(std::size_t bytes) {
        if (bytes > _limit - _used) {
            return false;
        }
        _used += bytes;
        return true;
    }
    /// The charge of a string's own heap block (none for short strings kept inline).
    static std::size_t Heap(std::size_t length) { return length > 15 ? length + 1 : 0; }
    /// What one node of a std::map costs beyond its value: links, colour and the heap block.
    static constexpr std::size_t kMapNode = 48;

    std::size_t Used() const { return _used; }
    std::size_t Limit() const { return _limit; }
    /// The one message for a stream over its budget.
    std::string Message() const;

private:
    std::size_t _limit;
    std::size_t _used = 0;
};

/// The size of a primitive on the wire.
std::size_t WireSize(PrimitiveType type);

/// Decodes one primitive from exactly WireSize(type) bytes; fails on a Boolean other than 0 or 1.
bool DecodePrimitive(PrimitiveType type, const std::uint8_t* bytes, Primitive& value);

/// The first pass: reads every record up to the message end, charging what it keeps to `budget`.
Result<Stream> Parse(std::span<const std::uint8_t> bytes, Budget& budget);

}  // namespace Tesk::Save::Nrbf::Records
