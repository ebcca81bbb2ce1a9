#pragma once

// The object graph that a binary-formatter stream carries, independent of the game's records:
// classes with named, typed members, strings, nulls, enum values and generic lists. The writer
// turns such a graph into bytes and the reader turns bytes back into one; the save records map
// themselves to and from it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk::Save::Nrbf {

/// The primitive member types of the format that the game uses, with their wire codes.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// A primitive value; the alternative held decides its wire type.
using Primitive =
    std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                 std::uint32_t, std::int64_t, std::uint64_t, float, double>;

/// The wire type of a primitive value.
PrimitiveType TypeOf(const Primitive& value);

/// The .NET name of a primitive type, such as "System.Int32".
std::string_view SystemName(PrimitiveType type);

/// A zero of the given primitive type.
Primitive ZeroOf(PrimitiveType type);

/// A class as the stream names it; an empty library means the runtime's own core library.
struct TypeRef {
    std::string Name;
    std::string Library;

    bool operator==(const TypeRef&) const = default;
};

/// A string member; no text is a null string.
struct String {
    std::optional<std::string> Text;
};

/// A null reference to an object of the declared class.
struct Null {
    TypeRef Type;
};

/// An enum value: a class with the single member `value__` of an integer type.
struct Enum {
    TypeRef Type;
    Primitive Value;
};

struct Object;
struct ObjectList;
struct PrimitiveList;

/// Objects and lists are shared immutable nodes: the same node used twice is written once and
/// referred to twice.
using ObjectPtr = std::shared_ptr<const Object>;
using ObjectListPtr = std::shared_ptr<const ObjectList>;
using PrimitiveListPtr = std::shared_ptr<const PrimitiveList>;

/// The value of one member.
using Value = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                           String, Null, Enum, ObjectPtr, ObjectListPtr, PrimitiveListPtr>;

/// One named member of a class.
struct Member {
    std::string Name;
    Nrbf::Value Value;
};

/// An instance of a class with its members in declaration order.
struct Object {
    std::string ClassName;
    std::string LibraryName;
    std::vector<Member> Members;

    /// The type this object is written as.
    TypeRef Type() const { return {ClassName, LibraryName}; }

    /// Appends a member; returns the object for chaining.
    Object& Add(std::string name, Nrbf::Value value);

    /// The member's value, or null when there is no member of that name.
    const Nrbf::Value* Find(std::string_view name) const;

    /// The member's value when it holds a T, otherwise null.
    template <class T>
    const T* Get(std::string_view name) const {
        const Nrbf::Value* value = Find(name);
        return value != nullptr ? std::get_if<T>(value) : nullptr;
    }
};

/// A System.Collections.Generic.List`1 of a class: the entries (null pointers are null
/// entries), the capacity (the length of the list's element array) and its modification count.
struct ObjectList {
    TypeRef ElementType;
    std::vector<ObjectPtr> Items;
    std::int32_t Capacity = 0;
    std::int32_t Version = 0;
};

/// A System.Collections.Generic.List`1 of a primitive type.
struct PrimitiveList {
    PrimitiveType ElementType = PrimitiveType::Int32;
    std::vector<Primitive> Items;
    std::int32_t Capacity = 0;
    std::int32_t Version = 0;
};

/// The list's .NET type name, System.Collections.Generic.List`1[[element, library]].
std::string ListTypeName(const TypeRef& elementType);
std::string ListTypeName(PrimitiveType elementType);

/// Makes a shared node from an object or list.
template <class T>
std::shared_ptr<const T> Share(T node) {
    return std::make_shared<const T>(std::move(node));
}

/// The reader's and the writer's outcome: the game's one shape of a value or an error.
template <class T>
using Result = Tesk::Expected<T>;

/// A complete, stable text form of a graph (types, libraries, exact numbers, list capacity and
/// version): two graphs are equal exactly when their dumps are.
std::string Dump(const Object& root);

}  // namespace Tesk::Save::Nrbf
