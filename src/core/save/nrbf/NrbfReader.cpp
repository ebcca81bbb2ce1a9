/*
 * Reads a serialized stream into a tree of typed objects, starting from its root. Parsing first
 * yields a flat table of records; a resolver then walks from the root id and turns each record it
 * reaches into an object, a list, an enum or a string, checking it against the type its holder
 * declares. Records that nothing reachable refers to are not built or checked in this step. The
 * first error is kept and ends the whole read, so a caller gets either a complete root or a
 * message. One budget, sized from the input, covers both passes.
 */
#include "core/save/nrbf/NrbfReader.h"

#include <map>
#include <tuple>

#include "core/save/nrbf/NrbfRecords.h"

namespace Tesk::Save::Nrbf {

namespace {

using Records::ClassLayout;
using Records::ClassRecord;
using Records::MemberType;
using Records::RawValue;
using Wire::BinaryType;

// What a record turns into once its references are followed.
using Node = std::variant<ObjectPtr, ObjectListPtr, PrimitiveListPtr, Enum, std::string>;

// Names the three types an enum cannot be based on; the parser has already limited the rest to the
// integer types.
bool IsInteger(PrimitiveType type) {
    return type != PrimitiveType::Boolean && type != PrimitiveType::Single &&
           type != PrimitiveType::Double;
}

// The visit passes on the stored alternative with its exact type, so the Value keeps the width and
// sign the stream declared.
Value FromPrimitive(const Primitive& primitive) {
    return std::visit([](auto v) { return Value(v); }, primitive);
}

// The name part of the generic list's element, "[[Name, Library]]".
std::string_view ListElementName(std::string_view listName) {
    // The name must start with the list prefix, which callers check first; substr would throw on a
    // shorter one. What follows runs up to the first comma, so "Game.Item, Lib]]" gives
    // "Game.Item". The result is a view into the argument.
    std::string_view rest = listName.substr(Wire::kListPrefix.size());
    return rest.substr(0, rest.find(','));
}

std::size_t Heap(const std::string& text) {
    return Records::Budget::Heap(text.size());
}

// The second pass: follows references from the root, building each record's node once so that
// shared records stay shared; two lists over one array share one list when they agree on its
// count and version. Records in progress mark cycles; the depth bound keeps the recursion
// finite, and the budget both passes share bounds everything built, copies included.
class Resolver {
public:
    Resolver(const Records::Stream& stream, Records::Budget& budget)
        : _stream(stream), _budget(budget) {}

    // Resolves the root at depth 0 and accepts nothing but a class object; a list, an enum or a
    // string as root is an error.
    Result<ObjectPtr> Run() {
        std::optional<Node> root = Resolve(_stream.RootId, 0);
        if (root && !std::holds_alternative<ObjectPtr>(*root)) {
            Fail("the root is not a class object");
        }
        // The error decides, not the presence of a node: ResolveList can still hand back a list
        // after its last charge was refused. With no error recorded, the root is present and of
        // the right kind.
        if (!_error.empty()) {
            return Result<ObjectPtr>::Fail(_error);
        }
        return Result<ObjectPtr>::Ok(std::get<ObjectPtr>(*root));
    }

private:
    // A list is the same node for the same array, count and version.
    using ListKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

    // Both references are borrowed, so the stream, the bytes its arrays point into and the budget
    // have to outlive the resolver.
    const Records::Stream& _stream;
    Records::Budget& _budget;
    std::string _error;
    // Finished nodes by object id. A record that failed is not entered, as the first failure ends
    // the read.
    std::map<std::int32_t, Node> _done;
    // Ids being resolved right now. The key is what counts; the value is always true.
    std::map<std::int32_t, bool> _open;
    std::map<ListKey, Node> _lists;

    // Callers up the chain may fail in turn, so the first and most specific message wins. The
    // nullopt converts to whichever optional the calling method returns.
    std::nullopt_t Fail(std::string error) {
        if (_error.empty()) {
            _error = std::move(error);
        }
        return std::nullopt;
    }

    bool Spend(std::size_t amount) {
        if (!_budget.Spend(amount)) {
            Fail(_budget.Message());
            return false;
        }
        return true;
    }

    // A node kept in one of the maps above.
    static constexpr std::size_t kKept = Records::Budget::kMapNode + sizeof(ListKey) + sizeof(Node);

    // An unknown id gives an empty name. Core-library types come here with id 0, which the parser
    // refuses for a library.
    std::string LibraryName(std::int32_t id) const {
        auto found = _stream.Libraries.find(id);
        return found != _stream.Libraries.end() ? found->second : std::string();
    }

    std::optional<Node> Resolve(std::int32_t id, int depth);
    std::optional<Node> ResolveRecord(const Records::Record& record, int depth);
    std::optional<Node> ResolveClass(const ClassRecord& record, int depth);
    std::optional<Node> ResolveObject(const ClassRecord& record, int depth);
    std::optional<Value> ResolveMember(const ClassLayout& layout, std::size_t index,
                                       const RawValue& raw, int depth);
    std::optional<Node> ResolveList(const ClassRecord& record, int depth);
    std::optional<Node> ResolveObjectList(const Records::ObjectArrayRecord& array,
                                          std::string_view listName, std::int32_t size,
                                          std::int32_t version, int depth);
    std::optional<Node> ResolvePrimitiveList(const Records::PrimitiveArrayRecord& array,
                                             std::string_view listName, std::int32_t size,
                                             std::int32_t version);
};

// Finished nodes are returned before the depth check, so a reference to one succeeds however deep
// it sits.
std::optional<Node> Resolver::Resolve(std::int32_t id, int depth) {
    if (auto done = _done.find(id); done != _done.end()) {
        return done->second;
    }
    if (depth > kMaxDepth) {
        return Fail("references nested too deeply");
    }
    auto record = _stream.Objects.find(id);
    if (record == _stream.Objects.end()) {
        return Fail("reference to unknown object " + std::to_string(id));
    }
    // Meeting an id that is still open means the path has come back to it: with A holding B and B
    // holding A, the second visit to A fails here.
    if (!_open.emplace(id, true).second) {
        return Fail("cyclic reference to object " + std::to_string(id));
    }
    // One share for the entry in the open map and one for the entry in the finished map.
    if (!Spend(2 * kKept)) {
        return std::nullopt;
    }
    std::optional<Node> node = ResolveRecord(record->second, depth);
    // Closed once its contents are done, so that a second holder of the same object is treated as
    // sharing and not as a cycle.
    _open.erase(id);
    if (node) {
        _done.emplace(id, *node);
    }
    return node;
}

std::optional<Node> Resolver::ResolveRecord(const Records::Record& record, int depth) {
    if (const auto* object = std::get_if<ClassRecord>(&record)) {
        return ResolveClass(*object, depth);
    }
    if (const auto* text = std::get_if<Records::StringRecord>(&record)) {
        if (!Spend(Heap(text->Text))) {
            return std::nullopt;
        }
        return Node(text->Text);
    }
    // ResolveList looks up its array itself, so an array that gets here was referred to by
    // something else.
    return Fail("an array outside a list");
}

// The order of the tests matters: lists and enums may come from the core library, so both are
// tried before other core-library classes are refused.
std::optional<Node> Resolver::ResolveClass(const ClassRecord& record, int depth) {
    const ClassLayout& layout = *record.Layout;
    const bool system = layout.LibraryId == 0;
    if (system && layout.Name.starts_with(Wire::kListPrefix)) {
        return ResolveList(record, depth);
    }
    // An enum is recognized by its shape, a single member with the reserved name. A class of that
    // shape whose member is not an integer is an error and is not treated as an ordinary object.
    if (layout.MemberNames.size() == 1 && layout.MemberNames[0] == Wire::kEnumValue) {
        if (layout.MemberTypes[0].Binary != BinaryType::Primitive ||
            !IsInteger(layout.MemberTypes[0].Primitive)) {
            return Fail("enum " + layout.Name + " does not hold an integer");
        }
        Enum value{{layout.Name, LibraryName(layout.LibraryId)},
                   std::get<Primitive>(record.Values[0])};
        if (!Spend(Heap(value.Type.Name) + Heap(value.Type.Library))) {
            return std::nullopt;
        }
        return Node(std::move(value));
    }
    if (system) {
        return Fail("unsupported core-library class " + layout.Name);
    }
    return ResolveObject(record, depth);
}

// Builds the object's members in layout order; names and values run in parallel because the parser
// read one value per member. A member that fails drops the whole object.
std::optional<Node> Resolver::ResolveObject(const ClassRecord& record, int depth) {
    const ClassLayout& layout = *record.Layout;
    Object object{layout.Name, LibraryName(layout.LibraryId), {}};
    // The object with its shared pointer's block, and every member with its own copy of the name.
    std::size_t size = sizeof(Object) + 16 + Heap(object.ClassName) + Heap(object.LibraryName) +
                       layout.MemberNames.size() * sizeof(Member);
    for (const std::string& name : layout.MemberNames) {
        size += Heap(name);
    }
    // Charged before the members are reserved and resolved; whatever the members themselves need
    // is charged as they are built.
    if (!Spend(size)) {
        return std::nullopt;
    }
    object.Members.reserve(layout.MemberNames.size());
    for (std::size_t i = 0; i < layout.MemberNames.size(); ++i) {
        std::optional<Value> value = ResolveMember(layout, i, record.Values[i], depth);
        if (!value) {
            return std::nullopt;
        }
        object.Members.push_back({layout.MemberNames[i], std::move(*value)});
    }
    return Node(Share(std::move(object)));
}

// Turns one raw value into the member's final value. Primitives pass straight through, nulls
// become typed empties, and references are followed and then compared with the declared type.
std::optional<Value> Resolver::ResolveMember(const ClassLayout& layout, std::size_t index,
                                             const RawValue& raw, int depth) {
    const MemberType& type = layout.MemberTypes[index];
    const std::string where = layout.Name + "." + layout.MemberNames[index];
    if (const auto* primitive = std::get_if<Primitive>(&raw)) {
        return FromPrimitive(*primitive);
    }
    const bool isClass = type.Binary == BinaryType::Class || type.Binary == BinaryType::SystemClass;
    // Decided by the declared type before the value is looked at, so a null in such a member is
    // refused too. An array of classes is declared as a class whose name ends in [].
    if ((type.Binary != BinaryType::String && !isClass) || type.ClassName.ends_with("[]")) {
        return Fail(where + ": arrays and untyped members are only supported inside lists");
    }
    if (std::holds_alternative<Records::NullRef>(raw)) {
        if (type.Binary == BinaryType::String) {
            return Value(String{});
        }
        // A null object keeps its declared type, so what the member could hold is not lost.
        Null null{{type.ClassName, LibraryName(type.LibraryId)}};
        if (!Spend(Heap(null.Type.Name) + Heap(null.Type.Library))) {
            return std::nullopt;
        }
        return Value(std::move(null));
    }
    // The parser stores a primitive, a null or a reference, and the first two are dealt with
    // above, so a reference is what remains.
    std::optional<Node> node = Resolve(std::get<Records::Ref>(raw).Id, depth + 1);
    if (!node) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*node)) {
        if (type.Binary != BinaryType::String) {
            return Fail(where + ": a string where a class was declared");
        }
        // The text is copied into each member that refers to it, so each copy is charged.
        if (!Spend(Heap(*text))) {
            return std::nullopt;
        }
        return Value(String{*text});
    }
    if (type.Binary == BinaryType::String) {
        return Fail(where + ": an object where a string was declared");
    }
    // Lists are named after their element type, which their array already confirmed.
    const bool matches = std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Enum>) {
                return v.Type.Name == type.ClassName;
            } else if constexpr (std::is_same_v<T, ObjectPtr>) {
                return v->ClassName == type.ClassName;
            } else if constexpr (std::is_same_v<T, ObjectListPtr>) {
                // The prefix is tested first because ListElementName relies on it. The name part
                // alone is compared; the library written after the comma plays no role.
                return type.ClassName.starts_with(Wire::kListPrefix) &&
                       ListElementName(type.ClassName) == v->ElementType.Name;
            } else if constexpr (std::is_same_v<T, PrimitiveListPtr>) {
                return type.ClassName.starts_with(Wire::kListPrefix) &&
                       ListElementName(type.ClassName) == SystemName(v->ElementType);
            } else {
                // Strings were returned above; the visitor still has to compile for them.
                return false;
            }
        },
        *node);
    if (!matches) {
        return Fail(where + ": holds an object of another type than " + type.ClassName);
    }
    // An enum is copied into each member that holds it; objects and lists are shared.
    if (const auto* value = std::get_if<Enum>(&*node);
        value != nullptr && !Spend(Heap(value->Type.Name) + Heap(value->Type.Library))) {
        return std::nullopt;
    }
    return std::visit(
        [](const auto& v) -> std::optional<Value> {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return std::nullopt;
            } else {
                return Value(v);
            }
        },
        *node);
}

// Turns the core library's list class into a list node. It finds the element array, count and
// version by member name, so their order does not matter and further members are ignored.
std::optional<Node> Resolver::ResolveList(const ClassRecord& record, int depth) {
    const ClassLayout& layout = *record.Layout;
    const RawValue* items = nullptr;
    std::optional<std::int32_t> size;
    std::optional<std::int32_t> version;
    for (std::size_t i = 0; i < layout.MemberNames.size(); ++i) {
        const RawValue& raw = record.Values[i];
        const auto* number = std::get_if<Primitive>(&raw);
        // Stays null unless the value is an Int32, so a count or version of another type is
        // treated as missing below.
        const auto* int32 = number != nullptr ? std::get_if<std::int32_t>(number) : nullptr;
        if (layout.MemberNames[i] == Wire::kListItems) {
            items = &raw;
        } else if (layout.MemberNames[i] == Wire::kListSize && int32 != nullptr) {
            size = *int32;
        } else if (layout.MemberNames[i] == Wire::kListVersion && int32 != nullptr) {
            version = *int32;
        }
    }
    // The elements have to be a reference; a null there is refused even for a list with count 0.
    if (items == nullptr || !size || !version || !std::holds_alternative<Records::Ref>(*items)) {
        return Fail(layout.Name + " lacks its elements, count or version");
    }
    std::int32_t id = std::get<Records::Ref>(*items).Id;
    auto array = _stream.Objects.find(id);
    if (array == _stream.Objects.end()) {
        return Fail("reference to unknown object " + std::to_string(id));
    }
    if (*size < 0) {
        return Fail(layout.Name + " has a negative count");
    }
    // Two list records over array 7 with count 3 and version 5 get the same node; a third with
    // version 6 gets its own.
    const ListKey key{id, *size, *version};
    if (auto shared = _lists.find(key); shared != _lists.end()) {
        // Built already for another list record; it must still be a list of this name.
        const bool same = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The list's name is not part of the key, so a record naming another element type
                // would find this node as well.
                if constexpr (std::is_same_v<T, ObjectListPtr>) {
                    return ListElementName(layout.Name) == v->ElementType.Name;
                } else if constexpr (std::is_same_v<T, PrimitiveListPtr>) {
                    return ListElementName(layout.Name) == SystemName(v->ElementType);
                } else {
                    return false;
                }
            },
            shared->second);
        if (!same) {
            return Fail(layout.Name + " holds an array of another type");
        }
        return shared->second;
    }
    std::optional<Node> list;
    // Items found in an object array are resolved in turn, which is why this branch takes a depth
    // and the primitive one does not.
    if (const auto* objects = std::get_if<Records::ObjectArrayRecord>(&array->second)) {
        list = ResolveObjectList(*objects, layout.Name, *size, *version, depth + 1);
    } else if (const auto* primitives =
                   std::get_if<Records::PrimitiveArrayRecord>(&array->second)) {
        list = ResolvePrimitiveList(*primitives, layout.Name, *size, *version);
    } else {
        return Fail(layout.Name + " elements are not an array");
    }
    // Entered once complete. A refused charge leaves the list unshared but records the error,
    // which makes the read fail in Run.
    if (list && Spend(kKept)) {
        _lists.emplace(key, *list);
    }
    return list;
}

// Builds the list from the array's entries. The array length becomes the capacity, and size says
// how many leading slots are in use.
std::optional<Node> Resolver::ResolveObjectList(const Records::ObjectArrayRecord& array,
                                                std::string_view listName, std::int32_t size,
                                                std::int32_t version, int depth) {
    if (ListElementName(listName) != array.ElementName) {
        return Fail(std::string(listName) + " holds an array of " + array.ElementName);
    }
    if (size > array.Length) {
        return Fail(std::string(listName) + " count exceeds its capacity");
    }
    ObjectList list{{array.ElementName, LibraryName(array.LibraryId)}, {}, array.Length, version};
    // The count may be far larger than the input, because null runs are cheap in the stream, so
    // the pointers are charged before reserve takes room for them.
    if (!Spend(sizeof(ObjectList) + 16 + Heap(list.ElementType.Name) +
               Heap(list.ElementType.Library) +
               static_cast<std::size_t>(size) * sizeof(ObjectPtr))) {
        return std::nullopt;
    }
    list.Items.reserve(static_cast<std::size_t>(size));
    for (const Records::ArrayEntry& entry : array.Entries) {
        // Entries past the count are not followed, so objects held just by unused slots are not
        // built.
        if (list.Items.size() == static_cast<std::size_t>(size)) {
            break;
        }
        if (const auto* nulls = std::get_if<Records::NullRun>(&entry)) {
            // A run may reach beyond the count and is cut there. With count 3, one item present
            // and a run of 3, wanted is 2 and two null pointers are added.
            std::size_t wanted = static_cast<std::size_t>(size) - list.Items.size();
            list.Items.resize(list.Items.size() + std::min(wanted, std::size_t(nulls->Count)));
            continue;
        }
        std::optional<Node> item = Resolve(std::get<Records::Ref>(entry).Id, depth + 1);
        if (!item) {
            return std::nullopt;
        }
        const auto* object = std::get_if<ObjectPtr>(&*item);
        // The class name has to equal the array's element type exactly, so an entry of a derived
        // class is refused, as are enums, strings and lists.
        if (object == nullptr || (*object)->ClassName != array.ElementName) {
            return Fail(std::string(listName) + " holds an entry of another type");
        }
        list.Items.push_back(*object);
    }
    return Node(std::make_shared<ObjectList>(std::move(list)));
}

// Decodes the first size elements out of the input buffer into the list's own storage, so the
// result does not point into the stream.
std::optional<Node> Resolver::ResolvePrimitiveList(const Records::PrimitiveArrayRecord& array,
                                                   std::string_view listName, std::int32_t size,
                                                   std::int32_t version) {
    if (ListElementName(listName) != SystemName(array.ElementType)) {
        return Fail(std::string(listName) + " holds an array of another type");
    }
    if (size > array.Length) {
        return Fail(std::string(listName) + " count exceeds its capacity");
    }
    // Charged by the size of a Primitive in memory, not by the width on the wire, where an element
    // may take a single byte.
    if (!Spend(sizeof(PrimitiveList) + 16 + static_cast<std::size_t>(size) * sizeof(Primitive))) {
        return std::nullopt;
    }
    PrimitiveList list{array.ElementType, {}, array.Length, version};
    const std::size_t width = Records::WireSize(array.ElementType);
    list.Items.resize(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
        // Item 3 of an Int32 array starts at byte 12. The result can be ignored because the parser
        // already decoded every element once.
        Records::DecodePrimitive(array.ElementType, array.Bytes.data() + i * width, list.Items[i]);
    }
    return Node(std::make_shared<PrimitiveList>(std::move(list)));
}

}  // namespace

// The same budget goes through both passes, so what the records cost is no longer available for
// the objects built from them.
Result<ObjectPtr> Read(std::span<const std::uint8_t> bytes) {
    Records::Budget budget(MemoryBudget(bytes.size()));
    Result<Records::Stream> stream = Records::Parse(bytes, budget);
    if (!stream) {
        return Result<ObjectPtr>::Fail(stream.Error());
    }
    return Resolver(stream.Value(), budget).Run();
}

// Compares the class name alone, exactly and without its library. An error from Read is returned
// unchanged.
Result<ObjectPtr> ReadRoot(std::span<const std::uint8_t> bytes, std::string_view className) {
    Result<ObjectPtr> root = Read(bytes);
    if (root && root.Value()->ClassName != className) {
        return Result<ObjectPtr>::Fail("the root is a " + root.Value()->ClassName + ", not a " +
                                       std::string(className));
    }
    return root;
}

}  // namespace Tesk::Save::Nrbf
