#pragma once

// Wire codes of the binary-formatter stream shared by the writer and the reader.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tesk::Save::Nrbf::Wire {

/// The record kinds that introduce each record.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// How a member's type is described in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The only array shape lists use: one dimension, no lower bound.
constexpr std::uint8_t kSingleArray = 0;

/// The header's fixed fields as the runtime writes them.
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

/// The generic list's type-name prefix and member names.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
constexpr std::string_view kListItems = "_items";
constexpr std::string_view kListSize = "_size";
constexpr std::string_view kListVersion = "_version";

/// The member that holds an enum's value.
constexpr std::string_view kEnumValue = "value__";

/// The longest run of nulls that the short null-run record holds.
constexpr std::size_t kShortNullRun = 255;

}  // namespace Tesk::Save::Nrbf::Wire
