#include "core/save/RecordCodec.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/save/CloudData.h"
#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/RecordFields.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace Tesk::Save {
namespace {

using Nrbf::Object;
using Nrbf::ObjectPtr;

constexpr std::string_view kInfNumber = "InfNumber";
constexpr std::string_view kDiceSave = RecordFields<DiceData::DiceSave>::ClassName;

Object NewObject(std::string_view className) {
    return Object{std::string(className), RecordCodec::LibraryName, {}};
}

ObjectPtr InfNumberObject(const InfNumber& value) {
    Object o = NewObject(kInfNumber);
    o.Add("_exponent", value.RawExponent()).Add("_precision", value.RawPrecision());
    return Nrbf::Share(std::move(o));
}

Nrbf::String Text(const std::optional<std::string>& text) {
    return Nrbf::String{text};
}

template <typename E>
Nrbf::Enum EnumValue(std::string_view typeName, E value) {
    return Nrbf::Enum{{std::string(typeName), RecordCodec::LibraryName},
                      static_cast<int32_t>(value)};
}

// The list's element array grows as the runtime's list grows when filled entry by entry:
// 4 slots, then doubling; its version counts the additions.
int32_t ListCapacity(size_t count) {
    if (count == 0) {
        return 0;
    }
    size_t capacity = 4;
    while (capacity < count) {
        capacity *= 2;
    }
    return static_cast<int32_t>(capacity);
}

// Reads members by name, in any order. The members must be exactly the class's: one the file
// lacks, one the class does not have or one of the wrong type fails the whole record, as the
// runtime's own reader refuses such a stream (a renamed member must not quietly become its
// default).
class Fields {
public:
    Fields(const Object& object, std::string& error) : _object(object), _error(error) {}

    template <typename T>
    Fields& Get(std::string_view name, T& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        if (const T* p = std::get_if<T>(v)) {
            if constexpr (std::is_floating_point_v<T>) {
                if (!std::isfinite(*p)) {
                    return Fail(name, "is not a finite number");
                }
            }
            out = *p;
            return *this;
        }
        return Fail(name, "has the wrong type");
    }

    Fields& GetText(std::string_view name, std::optional<std::string>& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        if (const auto* s = std::get_if<Nrbf::String>(v)) {
            out = s->Text;
        } else if (std::holds_alternative<Nrbf::Null>(*v)) {
            out.reset();
        } else {
            return Fail(name, "is not a string");
        }
        return *this;
    }

    Fields& GetText(std::string_view name, std::string& out) {
        std::optional<std::string> text = out;
        GetText(name, text);
        out = text.value_or(std::string());
        return *this;
    }

    Fields& GetInfNumber(std::string_view name, InfNumber& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        const auto* p = std::get_if<ObjectPtr>(v);
        if (p == nullptr || *p == nullptr || (*p)->ClassName != kInfNumber) {
            return Fail(name, "is not a gold amount");
        }
        double exponent = 0;
        double precision = 0;
        std::string inner;
        Fields(**p, inner).Get("_exponent", exponent).Get("_precision", precision).Done();
        if (!inner.empty()) {
            return Fail(name, inner);
        }
        out = InfNumber::FromRaw(exponent, precision);
        return *this;
    }

    template <typename E>
    Fields& GetEnum(std::string_view name, E& out, EnumField type) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        const auto* e = std::get_if<Nrbf::Enum>(v);
        const int32_t* raw = e != nullptr ? std::get_if<int32_t>(&e->Value) : nullptr;
        if (raw == nullptr) {
            return Fail(name, "is not an enumeration value");
        }
        if (e->Type.Name != type.TypeName) {
            return Fail(name, "is a " + e->Type.Name + " where a " + std::string(type.TypeName) +
                                  " belongs");
        }
        if (*raw < 0 || *raw >= type.Count) {
            return Fail(name, "holds " + std::to_string(*raw) + ", which is out of range");
        }
        out = static_cast<E>(*raw);
        return *this;
    }

    const ObjectPtr* Nested(std::string_view name, std::string_view className) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return nullptr;
        }
        const auto* p = std::get_if<ObjectPtr>(v);
        if (p == nullptr || *p == nullptr || (*p)->ClassName != className) {
            Fail(name, "is not a " + std::string(className));
            return nullptr;
        }
        return p;
    }

    // The member of that name, or null (and the record failed) when the object lacks it.
    const Nrbf::Value* Find(std::string_view name) {
        _read.push_back(name);
        const Nrbf::Value* v = _object.Find(name);
        if (v == nullptr) {
            Fail(name, "is missing");
        }
        return v;
    }

    // After every member was read: fails for a member the class does not have. The reader has
    // refused names given twice, so the names read cover the object exactly when none is left.
    Fields& Done() {
        for (const Nrbf::Member& member : _object.Members) {
            if (std::ranges::find(_read, member.Name) == _read.end()) {
                return Fail(member.Name, "is not a member of the class");
            }
        }
        return *this;
    }

    bool Ok() const { return _error.empty(); }

    Fields& Fail(std::string_view name, const std::string& why) {
        if (_error.empty()) {
            _error = _object.ClassName + "." + std::string(name) + " " + why;
        }
        return *this;
    }

private:
    const Object& _object;
    std::string& _error;
    std::vector<std::string_view> _read;
};

// The writers' memory of the graph's shared gold members, so equal values become one object.
struct SharedGold {
    double Exponent = 0;
    double Precision = 0;
    ObjectPtr Node;
};

template <typename T>
ObjectPtr WriteObject(const T& record, SharedGold& shared);

// Appends each visited member to an object in its stored form.
class GraphWriter {
public:
    GraphWriter(Object& object, SharedGold& shared) : _object(object), _shared(shared) {}

    template <typename T>
    void operator()(std::string_view name, const T& value) {
        _object.Add(std::string(name), Encode(value));
    }

    template <typename E>
    void operator()(std::string_view name, E value, EnumField type) {
        _object.Add(std::string(name), EnumValue(type.TypeName, value));
    }

    void operator()(std::string_view name, const InfNumber& value, SharedField) {
        if (_shared.Node == nullptr || _shared.Exponent != value.RawExponent() ||
            _shared.Precision != value.RawPrecision()) {
            _shared = {value.RawExponent(), value.RawPrecision(), InfNumberObject(value)};
        }
        _object.Add(std::string(name), _shared.Node);
    }

private:
    template <typename T>
    Nrbf::Value Encode(const T& value) {
        if constexpr (std::is_arithmetic_v<T>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, std::optional<std::string>>) {
            return Text(value);
        } else if constexpr (std::is_same_v<T, InfNumber>) {
            return InfNumberObject(value);
        } else if constexpr (StoredClass<T>) {
            return WriteObject(value, _shared);
        } else {
            return EncodeList(value);
        }
    }

    template <StoredClass T>
    Nrbf::Value EncodeList(const std::vector<T>& items) {
        Nrbf::ObjectList list;
        list.ElementType = {std::string(RecordFields<T>::ClassName), RecordCodec::LibraryName};
        for (const T& item : items) {
            list.Items.push_back(WriteObject(item, _shared));
        }
        list.Capacity = ListCapacity(list.Items.size());
        list.Version = static_cast<int32_t>(list.Items.size());
        return Nrbf::Share(std::move(list));
    }

    Object& _object;
    SharedGold& _shared;
};

template <typename T>
ObjectPtr WriteObject(const T& record, SharedGold& shared) {
    Object o = NewObject(RecordFields<T>::ClassName);
    GraphWriter writer(o, shared);
    RecordFields<T>::Visit(writer, record);
    return Nrbf::Share(std::move(o));
}

template <typename T>
ObjectPtr WriteGraph(const T& record) {
    SharedGold shared;
    return WriteObject(record, shared);
}

template <typename T>
bool ReadMembers(const Object& object, T& out, std::string& error);

// Reads each visited member from an object's members.
class GraphReader {
public:
    explicit GraphReader(Fields& fields) : _fields(fields) {}

    template <typename T>
    void operator()(std::string_view name, T& out) {
        if constexpr (std::is_arithmetic_v<T>) {
            _fields.Get(name, out);
        } else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, std::optional<std::string>>) {
            _fields.GetText(name, out);
        } else if constexpr (std::is_same_v<T, InfNumber>) {
            _fields.GetInfNumber(name, out);
        } else {
            ReadNested(name, out);
        }
    }

    template <typename E>
    void operator()(std::string_view name, E& out, EnumField type) {
        _fields.GetEnum(name, out, type);
    }

    void operator()(std::string_view name, InfNumber& out, SharedField) {
        _fields.GetInfNumber(name, out);
    }

    void operator()(std::string_view name, std::vector<DiceData::DiceSave>& out) {
        const Nrbf::Value* v = _fields.Find(name);
        if (v == nullptr) {
            return;
        }
        const auto* list = std::get_if<Nrbf::ObjectListPtr>(v);
        if (list == nullptr || *list == nullptr || (*list)->ElementType.Name != kDiceSave) {
            _fields.Fail(name, "is not a list of dice");
            return;
        }
        for (const ObjectPtr& item : (*list)->Items) {
            if (item == nullptr || item->ClassName != kDiceSave) {
                _fields.Fail(name, "holds an entry that is not a die");
                return;
            }
            DiceData::DiceSave d;
            std::string inner;
            if (!ReadMembers(*item, d, inner)) {
                _fields.Fail(name, inner);
                return;
            }
            out.push_back(d);
        }
    }

private:
    template <StoredClass T>
    void ReadNested(std::string_view name, T& out) {
        const ObjectPtr* p = _fields.Nested(name, RecordFields<T>::ClassName);
        std::string inner;
        if (p != nullptr && !ReadMembers(**p, out, inner)) {
            _fields.Fail(name, inner);
        }
    }

    Fields& _fields;
};

template <typename T>
bool ReadMembers(const Object& object, T& out, std::string& error) {
    Fields fields(object, error);
    GraphReader reader(fields);
    RecordFields<T>::Visit(reader, out);
    return fields.Done().Ok();
}

// Fills a record from an object that must be of its class.
template <typename T>
bool ReadGraph(const Object& graph, T& out, std::string& error) {
    out = {};
    error.clear();
    const std::string_view className = RecordFields<T>::ClassName;
    if (graph.ClassName != className) {
        error = "a " + graph.ClassName + " where a " + std::string(className) + " belongs";
        return false;
    }
    return ReadMembers(graph, out, error);
}

template <typename T>
bool EncodeRecord(const T& record, std::vector<uint8_t>& bytes, std::string& error) {
    auto written = Nrbf::Write(*RecordCodec::ToGraph(record));
    if (!written) {
        error = written.Error();
        return false;
    }
    bytes = std::move(written.Value());
    return true;
}

template <typename T>
bool DecodeRecord(std::span<const uint8_t> bytes, T& out, std::string& error) {
    auto root = Nrbf::ReadRoot(bytes, RecordFields<T>::ClassName);
    if (!root) {
        error = root.Error();
        return false;
    }
    return RecordCodec::FromGraph(*root.Value(), out, error);
}

}  // namespace

Nrbf::ObjectPtr RecordCodec::ToGraphAny(AnyConstRecord record) {
    return std::visit([](const auto* r) { return WriteGraph(*r); }, record);
}

bool RecordCodec::FromGraphAny(const Nrbf::Object& graph, AnyRecord out, std::string& error) {
    return std::visit([&](auto* r) { return ReadGraph(graph, *r, error); }, out);
}

bool RecordCodec::EncodeAny(AnyConstRecord record, std::vector<uint8_t>& bytes,
                            std::string& error) {
    return std::visit([&](const auto* r) { return EncodeRecord(*r, bytes, error); }, record);
}

bool RecordCodec::DecodeAny(std::span<const uint8_t> bytes, AnyRecord out, std::string& error) {
    return std::visit(
        [&](auto* r) {
            if (!DecodeRecord(bytes, *r, error)) {
                return false;
            }
            r->Dirty = false;  // a stored flag means nothing
            return true;
        },
        out);
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const CloudData& record) {
    return WriteGraph(record);
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, CloudData& out, std::string& error) {
    return ReadGraph(graph, out, error);
}

bool RecordCodec::Encode(const CloudData& record, std::vector<uint8_t>& bytes, std::string& error) {
    return EncodeRecord(record, bytes, error);
}

bool RecordCodec::Decode(std::span<const uint8_t> bytes, CloudData& out, std::string& error) {
    return DecodeRecord(bytes, out, error);
}

}  // namespace Tesk::Save
