/*
 * Turns an object graph into binary-formatter bytes. Run writes the stream header, queues the root
 * and then takes nodes off the queue until it is empty; writing a node's members hands out ids for
 * the nodes they refer to and queues those seen for the first time. Ids, library records and class
 * layouts are all remembered across the run, so the order of calls decides the numbers and which
 * record carries a full layout. The first failure is kept in a shared error string: the current
 * node may go on appending bytes, but the loop then stops and Run returns the error in place of
 * the output.
 */
#include "core/save/nrbf/NrbfWriter.h"

#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "core/save/nrbf/NrbfFormat.h"
#include "core/util/Utf8.h"

namespace Tesk::Save::Nrbf {

namespace {

using Wire::BinaryType;
using Wire::RecordType;

// How one member's type is described in a class record.
struct MemberType {
    // Binary selects which of the other two fields is written: Primitive for primitives and
    // primitive arrays, Class for the two class kinds.
    BinaryType Binary = BinaryType::Primitive;
    PrimitiveType Primitive = PrimitiveType::Int32;
    TypeRef Class;

    // Compares the unused fields too, so code that describes the same member twice must fill them
    // the same way or the layouts will count as different.
    bool operator==(const MemberType&) const = default;
};

// A member as its class record declares it; PutClassHead compares whole lists of these to decide
// whether a later object fits the layout already written.
struct MemberLayout {
    std::string Name;
    MemberType Type;

    bool operator==(const MemberLayout&) const = default;
};

// An empty library marks a core-library class, which is declared by name alone; others are
// declared with a library id as well.
MemberType ClassMember(const TypeRef& type) {
    return {type.Library.empty() ? BinaryType::SystemClass : BinaryType::Class,
            PrimitiveType::Int32, type};
}

// Derives the declared type from the value held. Null carries its class for this reason: a null
// member and a filled one of the same class yield the same layout, so objects that differ only
// there can share one class record.
MemberType TypeOfValue(const Value& value) {
    return std::visit(
        [](const auto& v) -> MemberType {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, String>) {
                return {BinaryType::String, PrimitiveType::Int32, {}};
            } else if constexpr (std::is_same_v<T, Null> || std::is_same_v<T, Enum>) {
                return ClassMember(v.Type);
            } else if constexpr (std::is_same_v<T, ObjectPtr>) {
                // An empty pointer has no type to declare. The default returned here is a
                // placeholder that never reaches the caller's output, because PutValue fails on
                // the same member.
                return v != nullptr ? ClassMember(v->Type()) : MemberType{};
            } else if constexpr (std::is_same_v<T, ObjectListPtr> ||
                                 std::is_same_v<T, PrimitiveListPtr>) {
                // A list is declared as a core-library class whose name contains the element type.
                return v != nullptr ? ClassMember({ListTypeName(v->ElementType), {}})
                                    : MemberType{};
            } else {
                return {BinaryType::Primitive, TypeOf(Primitive(v)), {}};
            }
        },
        value);
}

// A node of the graph as the id table knows it; a list's element array is a node of its own.
struct NodeKey {
    // A list and its element array share the list's address, and Items tells them apart. A null
    // Node means no node at all.
    const void* Node = nullptr;
    bool Items = false;

    auto operator<=>(const NodeKey&) const = default;
};

// The queue of referenced objects still to be written, in the order their ids were handed out:
// the runtime writes them breadth-first after the object that first refers to them.
struct Pending {
    // Plain pointers into the caller's graph, which has to stay alive and unchanged until Run
    // returns.
    std::variant<const Object*, const ObjectList*, const PrimitiveList*> Node;
    // Set when the entry stands for a list's element array and not for the list itself; it has no
    // meaning for an Object.
    bool ItemsArray = false;
    std::int32_t Id = 0;
};

class StreamWriter {
public:
    Result<std::vector<std::uint8_t>> Run(const Object& root) {
        PutByte(RecordType::SerializedStreamHeader);
        PutInt32(Wire::kRootId);
        PutInt32(Wire::kHeaderId);
        PutInt32(Wire::kMajorVersion);
        PutInt32(Wire::kMinorVersion);
        // The header has already announced kRootId as the root, so this must be the first id
        // taken: _nextId starts at that value.
        _queue.push_back({&root, false, IdOf({&root, false})});
        while (!_queue.empty() && _error.empty()) {
            // Copied out because pop_front destroys the entry, and WritePending then adds new
            // entries to the same queue.
            Pending next = _queue.front();
            _queue.pop_front();
            WritePending(next);
        }
        // Whatever was written before the failure is dropped, which is why the methods below may
        // carry on after calling Fail.
        if (!_error.empty()) {
            return Result<std::vector<std::uint8_t>>::Fail(_error);
        }
        PutByte(RecordType::MessageEnd);
        return Result<std::vector<std::uint8_t>>::Ok(std::move(_out));
    }

private:
    std::vector<std::uint8_t> _out;
    // Empty means no failure so far.
    std::string _error;
    std::int32_t _nextId = Wire::kRootId;
    // The id given to each node at its first appearance.
    std::map<NodeKey, std::int32_t> _ids;
    // The node of the latest lookup and its id, kept for the free repeat in IdOf.
    NodeKey _previous;
    std::int32_t _previousId = 0;
    std::map<std::string, std::int32_t> _libraries;
    // For each class, by library and name, the id of its first record and the layout written
    // there.
    std::map<std::pair<std::string, std::string>,
             std::pair<std::int32_t, std::vector<MemberLayout>>>
        _layouts;
    std::deque<Pending> _queue;

    // Keeps the first error only, since later ones are often consequences of it.
    void Fail(std::string error) {
        if (_error.empty()) {
            _error = std::move(error);
        }
    }

    // Stops at the largest id instead of incrementing past it, which would overflow a signed
    // integer.
    std::int32_t NewId() {
        if (_nextId == std::numeric_limits<std::int32_t>::max()) {
            Fail("too many objects");
            return _nextId;
        }
        return _nextId++;
    }

    // Objects shared by several members keep the id of their first appearance. The runtime
    // spends an id on every lookup except a repeat of the one just made, so a second reference
    // to an object leaves a gap in the ids unless it follows the first at once.
    std::int32_t IdOf(NodeKey key, bool* isNew = nullptr) {
        // The null check keeps a cleared _previous from counting as a match.
        if (key.Node != nullptr && key == _previous) {
            if (isNew != nullptr) {
                *isNew = false;
            }
            return _previousId;
        }
        // Taken before the table is consulted, so it is spent even if the node is already known.
        // With 5 as the next id, looking up A, B, A returns 5, 6, 5, and the next new node gets 8.
        const std::int32_t fresh = NewId();
        auto [it, inserted] = _ids.try_emplace(key, fresh);
        if (isNew != nullptr) {
            *isNew = inserted;
        }
        _previous = key;
        _previousId = it->second;
        return it->second;
    }

    // Strings and libraries have no identity of their own here: each one is new.
    std::int32_t FreshId() {
        // Ends the run of repeats: if a string comes between two references to one object, the
        // second reference costs an id again.
        _previous = {};
        return NewId();
    }

    void PutByte(std::uint8_t value) { _out.push_back(value); }
    void PutByte(RecordType type) { PutByte(static_cast<std::uint8_t>(type)); }
    void PutByte(BinaryType type) { PutByte(static_cast<std::uint8_t>(type)); }
    void PutByte(PrimitiveType type) { PutByte(static_cast<std::uint8_t>(type)); }

    template <class T>
    void PutLittleEndian(T value) {
        // Shifting out the low byte first makes the result independent of the host's byte order:
        // 0x01020304 is written as 04 03 02 01.
        auto bits = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }

    void PutInt32(std::int32_t value) { PutLittleEndian(static_cast<std::uint32_t>(value)); }

    // Writes the length in bytes, not characters, and then the text.
    void PutString(std::string_view text) {
        if (!Tesk::IsUtf8(text)) {
            Fail("string is not valid UTF-8");
        }
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail("string too long");
            return;
        }
        auto length = static_cast<std::uint32_t>(text.size());
        // Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
        // AC 02. The do-while form makes an empty string write a single zero byte.
        do {
            auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            PutByte(static_cast<std::uint8_t>(length != 0 ? (low | 0x80) : low));
        } while (length != 0);
        _out.insert(_out.end(), text.begin(), text.end());
    }

    void PutPrimitive(const Primitive& value) {
        std::visit(
            [this](auto v) {
                using T = decltype(v);
                // Bool needs its own branch because make_unsigned does not accept it.
                if constexpr (std::is_same_v<T, bool>) {
                    PutByte(static_cast<std::uint8_t>(v ? 1 : 0));
                } else if constexpr (std::is_same_v<T, float>) {
                    // Writes the bit pattern, so negative zero and NaN payloads are kept; a
                    // numeric cast would lose the fraction.
                    PutLittleEndian(std::bit_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, double>) {
                    PutLittleEndian(std::bit_cast<std::uint64_t>(v));
                } else {
                    PutLittleEndian(static_cast<std::make_unsigned_t<T>>(v));
                }
            },
            value);
    }

    // The first use of a library writes its record at the current position in the output. A new
    // library must therefore be looked up before the first byte of the record that needs it, or
    // its record would land in the middle of that one.
    std::int32_t LibraryId(const std::string& library) {
        auto found = _libraries.find(library);
        if (found != _libraries.end()) {
            return found->second;
        }
        std::int32_t id = FreshId();
        _libraries.emplace(library, id);
        PutByte(RecordType::BinaryLibrary);
        PutInt32(id);
        PutString(library);
        return id;
    }

    // Called while a record is half written, so the library must already have its id. PutClassHead
    // sees to that for member types, and WriteList's class head for element arrays.
    void PutClassInfo(const TypeRef& type) {
        PutString(type.Name);
        PutInt32(LibraryId(type.Library));
    }

    // Writes a class record's head: the full layout the first time a class appears, afterwards
    // only a reference to that first record.
    void PutClassHead(std::int32_t id, const TypeRef& type,
                      const std::vector<MemberLayout>& layout);

    void PutMemberTypes(const std::vector<MemberLayout>& layout);
    void PutValue(const Value& value);
    void PutEnum(const Enum& value);
    void WritePending(const Pending& pending);
    void WriteObject(const Object& object, std::int32_t id);
    template <class List>
    void WriteList(const List& list, std::int32_t id, MemberType itemsType);
    void WriteObjectItems(const ObjectList& list, std::int32_t id);
    void WritePrimitiveItems(const PrimitiveList& list, std::int32_t id);
    void PutNullRun(std::size_t count);
};

void StreamWriter::PutClassHead(std::int32_t id, const TypeRef& type,
                                const std::vector<MemberLayout>& layout) {
    // The library is part of the key, so classes of the same name in two libraries keep separate
    // layouts.
    auto key = std::make_pair(type.Library, type.Name);
    auto known = _layouts.find(key);
    if (known != _layouts.end()) {
        // The short record carries no member list, so a reader would apply the first layout to
        // these values. A class whose members vary in name, order or type therefore cannot be
        // written.
        if (known->second.second != layout) {
            Fail("class " + type.Name + " appears with two different member layouts");
        }
        PutByte(RecordType::ClassWithId);
        PutInt32(id);
        // Names the record that holds the layout, which for an enum is a negative id.
        PutInt32(known->second.first);
        return;
    }
    // Later records of the class refer to this id, so the full record below must be written with
    // the same one.
    _layouts.emplace(key, std::make_pair(id, layout));
    // Libraries come first: the runtime hands out their ids before it writes the record.
    std::int32_t libraryId = type.Library.empty() ? 0 : LibraryId(type.Library);
    // Registers the libraries of the member types now, so that PutMemberTypes finds them known and
    // writes only their ids.
    for (const MemberLayout& member : layout) {
        if (member.Type.Binary == BinaryType::Class) {
            LibraryId(member.Type.Class.Library);
        }
    }
    PutByte(type.Library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                 : RecordType::ClassWithMembersAndTypes);
    PutInt32(id);
    PutString(type.Name);
    PutInt32(static_cast<std::int32_t>(layout.size()));
    for (const MemberLayout& member : layout) {
        PutString(member.Name);
    }
    PutMemberTypes(layout);
    // Only the record kind with a library ends in this field; for a core-library class an extra id
    // here would be read as the first member's value.
    if (!type.Library.empty()) {
        PutInt32(libraryId);
    }
}

// Writes the kinds of all members first and then, in the same order, the details of those that
// have any. A string followed by an Int32 gives two kind bytes and then a single primitive code.
void StreamWriter::PutMemberTypes(const std::vector<MemberLayout>& layout) {
    for (const MemberLayout& member : layout) {
        PutByte(member.Type.Binary);
    }
    for (const MemberLayout& member : layout) {
        switch (member.Type.Binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                PutByte(member.Type.Primitive);
                break;
            case BinaryType::SystemClass:
                PutString(member.Type.Class.Name);
                break;
            case BinaryType::Class:
                PutClassInfo(member.Type.Class);
                break;
            // Strings have no detail to add.
            default:
                break;
        }
    }
}

void StreamWriter::PutValue(const Value& value) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, String>) {
                if (!v.Text) {
                    PutByte(RecordType::ObjectNull);
                    return;
                }
                PutByte(RecordType::BinaryObjectString);
                // Equal strings are not merged: each use is written in full under a new id.
                PutInt32(FreshId());
                PutString(*v.Text);
            } else if constexpr (std::is_same_v<T, Null>) {
                // The declared class is already in the layout, so the value itself needs only the
                // null record.
                PutByte(RecordType::ObjectNull);
            } else if constexpr (std::is_same_v<T, Enum>) {
                PutEnum(v);
            } else if constexpr (std::is_same_v<T, ObjectPtr> || std::is_same_v<T, ObjectListPtr> ||
                                 std::is_same_v<T, PrimitiveListPtr>) {
                if (v == nullptr) {
                    Fail("a member holds an empty pointer; null members are written as Null");
                    return;
                }
                bool isNew = false;
                std::int32_t id = IdOf({v.get(), false}, &isNew);
                // Only the first reference queues the node, so it is written once however often it
                // is used. This also lets cyclic graphs end. The reference may come well before
                // the record it points to.
                if (isNew) {
                    _queue.push_back({v.get(), false, id});
                }
                PutByte(RecordType::MemberReference);
                PutInt32(id);
            } else {
                // No record byte or type code goes in front, because the layout has already told
                // the reader what to expect.
                PutPrimitive(v);
            }
        },
        value);
}

// Enums are value types: the runtime writes them inline, each with a fresh negative id.
void StreamWriter::PutEnum(const Enum& value) {
    // The integer type becomes part of the enum's layout, so all values of one enum class in a
    // graph must use the same one.
    PrimitiveType type = TypeOf(value.Value);
    if (type == PrimitiveType::Boolean || type == PrimitiveType::Single ||
        type == PrimitiveType::Double) {
        Fail("enum " + value.Type.Name + " has a non-integer value");
        return;
    }
    // Uses the common counter, so an enum taking 7 is written as -7 and the next object gets 8.
    // NewId leaves _previous alone, so an enum by itself does not end a run of repeated
    // references.
    std::int32_t id = -NewId();
    PutClassHead(id, value.Type,
                 {{std::string(Wire::kEnumValue), {BinaryType::Primitive, type, {}}}});
    PutPrimitive(value.Value);
}

// Picks the writer from the node's type and, for lists, from whether the list or its element array
// is due.
void StreamWriter::WritePending(const Pending& pending) {
    std::visit(
        [&](const auto* node) {
            using T = std::decay_t<decltype(*node)>;
            if constexpr (std::is_same_v<T, Object>) {
                WriteObject(*node, pending.Id);
            } else if constexpr (std::is_same_v<T, ObjectList>) {
                if (pending.ItemsArray) {
                    WriteObjectItems(*node, pending.Id);
                } else {
                    // The list's first member is declared as an array of the element class: "A.B"
                    // gives "A.B[]" in the same library.
                    TypeRef arrayType{node->ElementType.Name + "[]", node->ElementType.Library};
                    WriteList(*node, pending.Id, MemberType{BinaryType::Class, {}, arrayType});
                }
            } else {
                if (pending.ItemsArray) {
                    WritePrimitiveItems(*node, pending.Id);
                } else {
                    WriteList(*node, pending.Id,
                              MemberType{BinaryType::PrimitiveArray, node->ElementType, {}});
                }
            }
        },
        pending.Node);
}

void StreamWriter::WriteObject(const Object& object, std::int32_t id) {
    std::vector<MemberLayout> layout;
    // The views point at names owned by the object's members, which outlive the set.
    std::set<std::string_view> names;
    for (const Member& member : object.Members) {
        if (!names.insert(member.Name).second) {
            Fail("class " + object.ClassName + " has two members named " + member.Name);
        }
        layout.push_back({member.Name, TypeOfValue(member.Value)});
    }
    // Only lists and enums may be written as core-library classes; an Object has to name its
    // library.
    if (object.LibraryName.empty()) {
        Fail("class " + object.ClassName + " has no library");
    }
    PutClassHead(id, object.Type(), layout);
    // Values carry no names, so they must follow in exactly the order of the layout built above.
    for (const Member& member : object.Members) {
        PutValue(member.Value);
    }
}

template <class List>
void StreamWriter::WriteList(const List& list, std::int32_t id, MemberType itemsType) {
    // The sign is tested first because a negative capacity would become a huge number in the cast.
    // WriteObjectItems relies on this check when it subtracts the count from the capacity.
    if (list.Capacity < 0 || static_cast<std::size_t>(list.Capacity) < list.Items.size()) {
        Fail("a list's capacity is below its count");
        return;
    }
    TypeRef listType{ListTypeName(list.ElementType), {}};
    // The three members are declared in the order in which their values are written below: array
    // reference, count, version.
    PutClassHead(
        id, listType,
        {{std::string(Wire::kListItems), itemsType},
         {std::string(Wire::kListSize), {BinaryType::Primitive, PrimitiveType::Int32, {}}},
         {std::string(Wire::kListVersion), {BinaryType::Primitive, PrimitiveType::Int32, {}}}});
    // The list is written once, so its array is always new here and can be queued without asking.
    std::int32_t itemsId = IdOf({&list, true});
    _queue.push_back({&list, true, itemsId});
    PutByte(RecordType::MemberReference);
    PutInt32(itemsId);
    // The count, not the capacity: three items in a list of capacity 4 give 3 here and an array of
    // length 4.
    PutInt32(static_cast<std::int32_t>(list.Items.size()));
    PutInt32(list.Version);
}

// The element array is as long as the capacity; the runtime writes it as a general array even
// though it has one dimension, and folds runs of null slots into null-run records.
void StreamWriter::WriteObjectItems(const ObjectList& list, std::int32_t id) {
    if (list.ElementType.Library.empty()) {
        Fail("lists of core-library classes are not supported");
        return;
    }
    PutByte(RecordType::BinaryArray);
    PutInt32(id);
    PutByte(Wire::kSingleArray);
    // One dimension, followed by its length.
    PutInt32(1);
    PutInt32(list.Capacity);
    PutByte(BinaryType::Class);
    PutClassInfo(list.ElementType);
    // Null slots seen since the last object. They are held back so that neighbours go out as one
    // run.
    std::size_t nulls = 0;
    for (const ObjectPtr& item : list.Items) {
        if (item == nullptr) {
            ++nulls;
            continue;
        }
        PutNullRun(nulls);
        nulls = 0;
        PutValue(item);
    }
    // Joins trailing null entries with the unused capacity. For A, null, null, B and capacity 6,
    // the array is A, a run of 2, B, a run of 2; for A, null and capacity 4, it is A and one run
    // of 3.
    PutNullRun(nulls + (static_cast<std::size_t>(list.Capacity) - list.Items.size()));
}

void StreamWriter::WritePrimitiveItems(const PrimitiveList& list, std::int32_t id) {
    PutByte(RecordType::ArraySinglePrimitive);
    PutInt32(id);
    PutInt32(list.Capacity);
    // The type is given once for the whole array, and the elements follow as bare bytes.
    PutByte(list.ElementType);
    for (const Primitive& item : list.Items) {
        // An item of another type could have another width and would shift each element after it.
        if (TypeOf(item) != list.ElementType) {
            Fail("a list item does not have the list's element type");
        }
        PutPrimitive(item);
    }
    // Unused slots have to be filled with real zeros, since the reader expects Capacity elements:
    // three Int32 items in a capacity of 4 are followed by four zero bytes.
    const Primitive zero = ZeroOf(list.ElementType);
    for (auto slot = list.Items.size(); slot < static_cast<std::size_t>(list.Capacity); ++slot) {
        PutPrimitive(zero);
    }
}

void StreamWriter::PutNullRun(std::size_t count) {
    // Lets callers flush without checking whether any nulls are waiting.
    if (count == 0) {
        return;
    }
    if (count == 1) {
        PutByte(RecordType::ObjectNull);
    } else if (count <= Wire::kShortNullRun) {
        // The count is cut to one byte here, so kShortNullRun must not exceed 255.
        PutByte(RecordType::ObjectNullMultiple256);
        PutByte(static_cast<std::uint8_t>(count));
    } else {
        PutByte(RecordType::ObjectNullMultiple);
        // A run is never longer than the list's capacity, itself an int32, so the cast keeps the
        // value.
        PutInt32(static_cast<std::int32_t>(count));
    }
}

}  // namespace

// Each call needs a new writer, because the ids, layouts and output belong to a single run.
Result<std::vector<std::uint8_t>> Write(const Object& root) {
    return StreamWriter().Run(root);
}

}  // namespace Tesk::Save::Nrbf
