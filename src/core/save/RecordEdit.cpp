#include "core/save/RecordEdit.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include "core/save/RecordCodec.h"
#include "core/save/RecordFields.h"
#include "core/save/RecordJson.h"
#include "core/save/RecordList.h"
#include "core/save/RecordRules.h"
#include "core/save/SaveGame.h"

namespace Tesk::Save {
namespace {

// A number of the member's type; `outOfRange` tells one too large for it from no number.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, bool* outOfRange = nullptr) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        if (outOfRange != nullptr) {
            *outOfRange = ec == std::errc::result_out_of_range && ptr == end;
        }
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// Finds the member by name and parses the text into it.
class FieldSetter {
public:
    FieldSetter(std::string_view field, std::string_view value) : _field(field), _value(value) {}

    template <typename T>
    void operator()(std::string_view name, T& member) {
        if (name == _field) {
            _found = true;
            _error = Assign(member);
        }
    }
    template <typename T, typename Tag>
    void operator()(std::string_view name, T& member, Tag) {
        (*this)(name, member);
    }

    bool Found() const { return _found; }
    const std::string& Error() const { return _error; }

private:
    std::string Invalid(const char* what) const {
        std::string message(1, '\'');
        message.append(_value).append("' is not ").append(what).append(" for ").append(_field);
        return message;
    }

    template <typename T>
    std::string Assign(T& member) {
        if constexpr (std::is_same_v<T, bool>) {
            if (_value != "true" && _value != "false") {
                return Invalid("true or false");
            }
            member = _value == "true";
        } else if constexpr (std::is_enum_v<T>) {
            bool outOfRange = false;
            const auto n = ParseNumber<std::underlying_type_t<T>>(_value, &outOfRange);
            if (!n) {
                return Invalid(outOfRange ? "in range" : "an integer");
            }
            member = static_cast<T>(*n);
        } else if constexpr (std::is_arithmetic_v<T>) {
            bool outOfRange = false;
            const auto n = ParseNumber<T>(_value, &outOfRange);
            if (!n) {
                return Invalid(outOfRange ? "in range" : "a number");
            }
            member = *n;
        } else if constexpr (std::is_same_v<T, std::string>) {
            member = std::string(_value);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            member = _value == "null" ? std::nullopt : std::optional<std::string>(_value);
        } else if constexpr (std::is_same_v<T, InfNumber>) {
            const auto n = ParseNumber<double>(_value);
            if (!n || *n < 0.0) {
                return Invalid("a non-negative number");
            }
            member = InfNumber(*n);
        } else {
            return std::string(_field) + " is not a plain value and cannot be set";
        }
        return {};
    }

    std::string_view _field;
    std::string_view _value;
    bool _found = false;
    std::string _error;
};

// What the save reader makes of the record: the one judge of an edited value, so an edit is
// refused exactly when the next start would refuse the file (types, ranges, enumerations,
// text, and the records' own rules on their values, wherever the reader keeps them).
template <typename Record>
std::string ReaderProblem(const Record& record) {
    std::vector<uint8_t> bytes;
    std::string error;
    Record back;
    if (!RecordCodec::Encode(record, bytes, error) || !RecordCodec::Decode(bytes, back, error)) {
        return error.empty() ? std::string("the record cannot be written") : error;
    }
    // The rules that fail a loaded record refuse the edit; those that only correct a value
    // (a count below zero, a member that follows from another) leave it to the next load.
    std::vector<std::string> notes;
    if (!RecordRules::Apply(back, notes, error)) {
        return error;
    }
    return {};
}

// Sets the member on a copy and takes the copy only when the reader would load it.
template <typename Record>
std::string Set(Record& record, std::string_view recordName, std::string_view field,
                std::string_view value) {
    Record edited = record;
    FieldSetter setter(field, value);
    RecordFields<Record>::Visit(setter, edited);
    if (!setter.Found()) {
        return std::string(recordName) + " has no member " + std::string(field);
    }
    if (!setter.Error().empty()) {
        return setter.Error();
    }
    if (const std::string problem = ReaderProblem(edited); !problem.empty()) {
        std::string message(1, '\'');
        message.append(value).append("' cannot be kept in ").append(recordName).append(".");
        return message.append(field).append(": ").append(problem);
    }
    edited.Dirty = true;
    record = std::move(edited);
    return {};
}

// Calls `f(record)` with the record named `name` of `records` (the store or a `RecordSet`).
template <typename Records, typename F>
std::string WithRecord(Records& records, std::string_view name, F&& f) {
    std::optional<std::string> result;
    std::string names;
    ForEachRecord(records, [&](const auto& entry, auto& record) {
        names.append(names.empty() ? "" : ", ").append(entry.Name);
        if (!result && entry.Name == name) {
            result = f(record);
        }
    });
    if (result) {
        return *result;
    }
    return "no record named " + std::string(name) + " (" + names + ")";
}

}  // namespace

std::string SetRecordField(SaveGame& store, std::string_view record, std::string_view field,
                           std::string_view value) {
    const std::string error =
        WithRecord(store, record, [&](auto& r) { return Set(r, record, field, value); });
    if (error.empty() && record == "PlayerData") {
        if (field == "Gold") {
            PlayerData::GoldChanged().Emit();
        } else if (field == "Experience" || field == "Level" || field == "MaxExperience") {
            PlayerData::ExpChanged().Emit();
        } else if (field == "AvatarIndex") {
            PlayerData::AvatarChanged().Emit();
        }
    }
    return error;
}

std::string CheckRecordField(std::string_view record, std::string_view field,
                             std::string_view value) {
    RecordSet records;  // a new player's
    return WithRecord(records, record, [&](auto& r) { return Set(r, record, field, value); });
}

Expected<std::string> RecordFieldText(SaveGame& store, std::string_view record,
                                      std::string_view field) {
    std::optional<nlohmann::ordered_json> found;
    ForEachRecord(store, [&](const auto& entry, const auto& r) {
        if (entry.Name == record) {
            found = ToJson(r);
        }
    });
    if (!found) {
        return Expected<std::string>::Fail("no record named " + std::string(record));
    }
    const nlohmann::ordered_json& json = *found;
    const auto member = json.find(std::string(field));
    if (member == json.end()) {
        return Expected<std::string>::Fail(std::string(record) + " has no member " +
                                           std::string(field));
    }
    if (member->is_string()) {
        return member->get<std::string>();
    }
    if (member->is_object() && member->contains("text") && member->contains("exponent")) {
        return (*member)["text"].get<std::string>();
    }
    return member->dump();
}

}  // namespace Tesk::Save
