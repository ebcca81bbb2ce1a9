#include "core/save/RecordEdit.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include "core/save/RecordFields.h"
#include "core/save/RecordJson.h"
#include "core/save/SaveGame.h"

namespace Tesk::Save {
namespace {

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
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
            const auto n = ParseNumber<std::underlying_type_t<T>>(_value);
            if (!n) {
                return Invalid("an integer");
            }
            member = static_cast<T>(*n);
        } else if constexpr (std::is_arithmetic_v<T>) {
            const auto n = ParseNumber<T>(_value);
            if (!n) {
                return Invalid("a number");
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

template <typename Record>
std::string Set(Record& record, std::string_view recordName, std::string_view field,
                std::string_view value) {
    FieldSetter setter(field, value);
    RecordFields<Record>::Visit(setter, record);
    if (!setter.Found()) {
        return std::string(recordName) + " has no member " + std::string(field);
    }
    if (setter.Error().empty()) {
        record.Dirty = true;
    }
    return setter.Error();
}

}  // namespace

std::string SetRecordField(SaveGame& store, std::string_view record, std::string_view field,
                           std::string_view value) {
    if (record == "PlayerData") {
        std::string error = Set(store.PlayerData(), record, field, value);
        if (error.empty()) {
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
    if (record == "SettingsData") {
        return Set(store.SettingsData(), record, field, value);
    }
    if (record == "GameData") {
        return Set(store.GameData(), record, field, value);
    }
    if (record == "MinigameData") {
        return Set(store.MiniGameData(), record, field, value);
    }
    if (record == "DiceData") {
        return Set(store.DiceData(), record, field, value);
    }
    if (record == "StatsData") {
        return Set(store.StatsData(), record, field, value);
    }
    return "no record named " + std::string(record) +
           " (PlayerData, SettingsData, GameData, MinigameData, DiceData, StatsData)";
}

Expected<std::string> RecordFieldText(SaveGame& store, std::string_view record,
                                      std::string_view field) {
    nlohmann::ordered_json json;
    if (record == "PlayerData") {
        json = ToJson(store.PlayerData());
    } else if (record == "SettingsData") {
        json = ToJson(store.SettingsData());
    } else if (record == "GameData") {
        json = ToJson(store.GameData());
    } else if (record == "MinigameData") {
        json = ToJson(store.MiniGameData());
    } else if (record == "DiceData") {
        json = ToJson(store.DiceData());
    } else if (record == "StatsData") {
        json = ToJson(store.StatsData());
    } else {
        return Expected<std::string>::Fail("no record named " + std::string(record));
    }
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
