#include <nlohmann/json.hpp>

#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/util/AtomicFile.h"

namespace Tesk {

JsonFilePreferences::JsonFilePreferences(std::filesystem::path file, bool readOnly)
    : _file(std::move(file)), _readOnly(readOnly) {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) {
        return;
    }
    std::string error;
    const auto bytes = AtomicFile::Read(_file, error, 1u << 20);
    const nlohmann::json json =
        bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false)
              : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!json.is_object()) {
        Log::Error("Preferences " + _file.string() + " are damaged (" +
                   (bytes ? std::string("not a JSON object") : error) +
                   "); starting from empty preferences");
        if (_readOnly) {
            return;
        }
        std::filesystem::path aside = _file;
        aside += ".damaged";
        std::filesystem::rename(_file, aside, ec);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_number_integer()) {
            const auto v = value.get<int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) {
                _values.insert_or_assign(key, static_cast<int32_t>(v));
            }
        } else if (value.is_number_float()) {
            _values.insert_or_assign(key, value.get<float>());
        } else if (value.is_string()) {
            _values.insert_or_assign(key, value.get<std::string>());
        }
    }
}

void JsonFilePreferences::Save() {
    if (_readOnly) {
        return;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        const std::string& name = key;
        std::visit([&](const auto& v) { json[name] = v; }, value);
    }
    const std::string text = json.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(_file.parent_path(), ec);
    std::string error;
    if (!AtomicFile::Write(_file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                           error)) {
        Log::Error("Preferences not saved: " + error);
    }
}

}  // namespace Tesk
