#include "core/config/JsonFields.h"

#include <cmath>
#include <utility>

#include "core/util/Json.h"

namespace Configuration::Detail {

void Fail(std::string_view where, std::string_view rule) {
    std::string message(where);
    message += ": ";
    message += rule;
    throw ConfigFault(message);
}

Json ParseDocument(std::string_view file, std::string_view text) {
    Tesk::Expected<Json> document = Tesk::ParseJsonObject(text);
    if (!document) {
        Fail(file, document.Error());
    }
    return std::move(document).Value();
}

std::string EntryName(std::string_view table, size_t index, const Json& entry) {
    std::string name = std::string(table) + "[" + std::to_string(index) + "]";
    if (entry.is_object()) {
        const auto found = entry.find("Name");
        if (found != entry.end() && found->is_string() &&
            !found->get_ref<const std::string&>().empty()) {
            name += " " + found->dump();
        }
    }
    return name;
}

std::string EntryLabel(std::string_view file, std::string_view table, size_t index,
                       const Json& entry) {
    return std::string(file) + ": " + EntryName(table, index, entry);
}

std::string Describe(const Json& value) {
    constexpr size_t kLongest = 40;
    std::string text = value.dump();
    if (text.size() > kLongest) {
        text.resize(kLongest);
        text += "...";
    }
    return text;
}

void RequireObject(const Json& value, std::string_view where) {
    if (!value.is_object()) {
        Fail(where, "must be an object, not " + Describe(value));
    }
}

void RejectUnknownMembers(const Json& object, std::initializer_list<std::string_view> known,
                          std::string_view where) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view name : known) {
            found = found || key == name;
        }
        if (!found) {
            Fail(where, "unknown member \"" + key + "\"");
        }
    }
}

const Json& Member(const Json& object, std::string_view key, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(where, "missing member \"" + std::string(key) + "\"");
    }
    return *found;
}

int64_t ReadInteger(const Json& object, std::string_view key, std::string_view where, int64_t min,
                    int64_t max) {
    const Json& value = Member(object, key, where);
    const std::string name(key);
    if (!value.is_number_integer()) {
        Fail(where, name + " must be a whole number, not " + Describe(value));
    }
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        Fail(where, name + " " + Describe(value) + " is too large");
    }
    const int64_t number = value.get<int64_t>();
    if (number < min) {
        Fail(where,
             name + " " + std::to_string(number) + " must be at least " + std::to_string(min));
    }
    if (number > max) {
        Fail(where,
             name + " " + std::to_string(number) + " must be at most " + std::to_string(max));
    }
    return number;
}

int32_t ReadInt32(const Json& object, std::string_view key, std::string_view where, int32_t min) {
    return static_cast<int32_t>(
        ReadInteger(object, key, where, min, std::numeric_limits<int32_t>::max()));
}

double ReadNumber(const Json& object, std::string_view key, std::string_view where) {
    const Json& value = Member(object, key, where);
    if (!value.is_number()) {
        Fail(where, std::string(key) + " must be a number, not " + Describe(value));
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        Fail(where, std::string(key) + " " + Describe(value) + " is out of range");
    }
    return number;
}

bool ReadBool(const Json& object, std::string_view key, std::string_view where) {
    const Json& value = Member(object, key, where);
    if (!value.is_boolean()) {
        Fail(where, std::string(key) + " must be true or false, not " + Describe(value));
    }
    return value.get<bool>();
}

std::string ReadName(const Json& object, std::string_view key, std::string_view where) {
    const Json& value = Member(object, key, where);
    if (!value.is_string()) {
        Fail(where, std::string(key) + " must be a string, not " + Describe(value));
    }
    std::string text = value.get<std::string>();
    if (text.empty()) {
        Fail(where, std::string(key) + " must not be empty");
    }
    return text;
}

const Json& ReadArray(const Json& object, std::string_view key, std::string_view where) {
    const Json& value = Member(object, key, where);
    if (!value.is_array()) {
        Fail(where, std::string(key) + " must be an array, not " + Describe(value));
    }
    return value;
}

}  // namespace Configuration::Detail
