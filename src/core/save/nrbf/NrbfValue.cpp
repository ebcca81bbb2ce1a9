/*
 * Implements the lookups and the text dump behind the object graph. TypeOf, SystemName and ZeroOf
 * are parallel tables over the same primitive types, so a new type has to be added to all three.
 * Dump hands the root to a Dumper, which walks the graph depth first and appends to one string.
 * The caller of each dump method has already written the indentation and label, and the method
 * continues that line and ends it with a newline.
 */
#include "core/save/nrbf/NrbfValue.h"

#include <charconv>
#include <set>

namespace Tesk::Save::Nrbf {

namespace {

// Becomes part of the class name of a primitive list, so changing a character here changes both
// the bytes written and the name by which such a list is known.
constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Without a precision, to_chars gives the shortest digits that read back to the same float or
// double, and it ignores the locale. The buffer is ample for those forms and for 64-bit integers;
// "?" stands in if the conversion should still fail.
template <class T>
std::string Number(T value) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// The type name goes in front of the number so that an Int32 5 and an Int64 5 give different text.
std::string PrimitiveText(const Primitive& value) {
    return std::visit(
        [](auto v) -> std::string {
            using T = decltype(v);
            // Drops the seven characters of "System.", so "System.Int32" becomes "Int32". This
            // relies on each name from SystemName, the fallback included, starting with that
            // prefix.
            std::string type(SystemName(TypeOf(Primitive(v))).substr(7));
            if constexpr (std::is_same_v<T, bool>) {
                return type + " " + (v ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::uint8_t> ||
                                 std::is_same_v<T, std::int8_t>) {
                return type + " " + Number(static_cast<int>(v));
            } else {
                return type + " " + Number(v);
            }
        },
        value);
}

std::string TypeText(const TypeRef& type) {
    return type.Library.empty() ? type.Name : type.Name + " [" + type.Library + "]";
}

class Dumper {
public:
    std::string Text;

    // Writes the type on the current line, then one line or block per member at the next depth.
    void DumpObject(const Object& object, int depth) {
        Text += TypeText(object.Type());
        // The insert fails only if this object is already being dumped further up the path, which
        // means the graph loops back to it. Stopping here is what ends the recursion.
        if (!_open.insert(&object).second) {
            Text += " <cycle>\n";
            return;
        }
        Text += "\n";
        for (const Member& member : object.Members) {
            Indent(depth + 1);
            Text += member.Name + ": ";
            DumpValue(member.Value, depth + 1);
        }
        // Leaving the object takes it off the path, so an object shared by two members is printed
        // in full at both places and is not mistaken for a cycle.
        _open.erase(&object);
    }

private:
    // Addresses of the objects on the path from the root to the current one. Lists need no entry:
    // a list can only lead back to itself through an object, and that object is caught.
    std::set<const void*> _open;

    void Indent(int depth) { Text.append(static_cast<std::size_t>(depth) * 2, ' '); }

    void DumpValue(const Value& value, int depth) {
        std::visit([&](const auto& v) { DumpAlternative(v, depth); }, value);
    }

    template <class T>
    void DumpAlternative(const T& v, int depth) {
        // A null string prints without quotes, which keeps it apart from an empty string and from
        // the text "null".
        if constexpr (std::is_same_v<T, String>) {
            Text += v.Text ? "String \"" + *v.Text + "\"\n" : std::string("String null\n");
        } else if constexpr (std::is_same_v<T, Null>) {
            // A null still shows its declared class, since that class is part of the written
            // layout.
            Text += "null " + TypeText(v.Type) + "\n";
        } else if constexpr (std::is_same_v<T, Enum>) {
            Text += "enum " + TypeText(v.Type) + " " + PrimitiveText(v.Value) + "\n";
        } else if constexpr (std::is_same_v<T, ObjectPtr>) {
            if (v == nullptr) {
                Text += "<empty pointer>\n";
            } else {
                DumpObject(*v, depth);
            }
        } else if constexpr (std::is_same_v<T, ObjectListPtr>) {
            DumpObjectList(v, depth);
        } else if constexpr (std::is_same_v<T, PrimitiveListPtr>) {
            DumpPrimitiveList(v, depth);
        } else {
            // Only the primitive alternatives reach this branch; each converts to a Primitive
            // holding the same type.
            Text += PrimitiveText(v) + "\n";
        }
    }

    void DumpObjectList(const ObjectListPtr& list, int depth) {
        if (list == nullptr) {
            Text += "<empty pointer>\n";
            return;
        }
        Text += "List of " + TypeText(list->ElementType) + ", capacity " + Number(list->Capacity) +
                ", version " + Number(list->Version) + "\n";
        for (const ObjectPtr& item : list->Items) {
            Indent(depth + 1);
            Text += "- ";
            // A null entry needs no type of its own because the list's first line already names
            // the element type.
            if (item == nullptr) {
                Text += "null\n";
            } else {
                DumpObject(*item, depth + 1);
            }
        }
    }

    void DumpPrimitiveList(const PrimitiveListPtr& list, int depth) {
        if (list == nullptr) {
            Text += "<empty pointer>\n";
            return;
        }
        Text += "List of " + std::string(SystemName(list->ElementType)) + ", capacity " +
                Number(list->Capacity) + ", version " + Number(list->Version) + "\n";
        for (const Primitive& item : list->Items) {
            Indent(depth + 1);
            Text += "- " + PrimitiveText(item) + "\n";
        }
    }
};

}  // namespace

// Goes by the exact C++ type held, not by the value, so a uint8_t 1 is a Byte and a bool true a
// Boolean.
PrimitiveType TypeOf(const Primitive& value) {
    return std::visit(
        [](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) {
                return PrimitiveType::Boolean;
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                return PrimitiveType::Byte;
            } else if constexpr (std::is_same_v<T, std::int8_t>) {
                return PrimitiveType::SByte;
            } else if constexpr (std::is_same_v<T, std::int16_t>) {
                return PrimitiveType::Int16;
            } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                return PrimitiveType::UInt16;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return PrimitiveType::Int32;
            } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                return PrimitiveType::UInt32;
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return PrimitiveType::Int64;
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return PrimitiveType::UInt64;
            } else if constexpr (std::is_same_v<T, float>) {
                return PrimitiveType::Single;
            } else {
                // Makes a new alternative in Primitive a compile error here instead of letting it
                // pass as a Double.
                static_assert(std::is_same_v<T, double>);
                return PrimitiveType::Double;
            }
        },
        value);
}

std::string_view SystemName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::UInt64:
            return "System.UInt64";
    }
    // Reached only by a value outside the enumerators, such as one cast from a raw byte.
    return "System.Unknown";
}

// Each literal is typed so that the variant picks the matching alternative: TypeOf(ZeroOf(t)) is t
// for each enumerator. The writer depends on this when it pads a primitive array, because the
// alternative decides how many bytes are written.
Primitive ZeroOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return false;
        case PrimitiveType::Byte:
            return std::uint8_t{0};
        case PrimitiveType::Double:
            return 0.0;
        case PrimitiveType::Int16:
            return std::int16_t{0};
        case PrimitiveType::Int32:
            return std::int32_t{0};
        case PrimitiveType::Int64:
            return std::int64_t{0};
        case PrimitiveType::SByte:
            return std::int8_t{0};
        case PrimitiveType::Single:
            return 0.0f;
        case PrimitiveType::UInt16:
            return std::uint16_t{0};
        case PrimitiveType::UInt32:
            return std::uint32_t{0};
        case PrimitiveType::UInt64:
            return std::uint64_t{0};
    }
    return std::int32_t{0};
}

// Element "A.B" in library "L" gives "System.Collections.Generic.List`1[[A.B, L]]". The library
// has to be inside the name, since the list class itself is written as a core-library class.
std::string ListTypeName(const TypeRef& elementType) {
    return "System.Collections.Generic.List`1[[" + elementType.Name + ", " + elementType.Library +
           "]]";
}

std::string ListTypeName(PrimitiveType elementType) {
    return ListTypeName(TypeRef{std::string(SystemName(elementType)), std::string(kCoreLibrary)});
}

// Members are written in the order they are added. Duplicate names are accepted here and rejected
// when the graph is written. Adding may move the vector's storage, which invalidates pointers
// obtained earlier from Find or Get.
Object& Object::Add(std::string name, Nrbf::Value value) {
    Members.push_back({std::move(name), std::move(value)});
    return *this;
}

// Linear search that returns the first match. The pointer refers into Members and is good only
// until that vector changes.
const Value* Object::Find(std::string_view name) const {
    for (const Member& member : Members) {
        if (member.Name == name) {
            return &member.Value;
        }
    }
    return nullptr;
}

std::string Dump(const Object& root) {
    Dumper dumper;
    dumper.DumpObject(root, 0);
    return dumper.Text;
}

}  // namespace Tesk::Save::Nrbf
