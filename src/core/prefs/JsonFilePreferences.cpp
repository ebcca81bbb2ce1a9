#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/util/AtomicFile.h"
#include "core/util/Json.h"

namespace Tesk {

namespace {

// Larger files are not ours: the game writes a handful of entries.
constexpr size_t kMaxBytes = 1u << 20;

}  // namespace

Expected<JsonFilePreferences::Contents> JsonFilePreferences::Parse(std::string_view text) {
    const Expected<nlohmann::json> json = ParseJsonObject(text);
    if (!json) {
        return Expected<Contents>::Fail(json.Error());
    }
    Contents contents;
    for (const auto& [key, value] : json.Value().items()) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned()
                    ? value.get<uint64_t>() <= INT32_MAX
                    : value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX) {
                contents.Values.insert_or_assign(key, static_cast<int32_t>(value.get<int64_t>()));
                continue;
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            if (std::abs(number) <= std::numeric_limits<float>::max()) {
                contents.Values.insert_or_assign(key, static_cast<float>(number));
                continue;
            }
        } else if (value.is_string()) {
            contents.Values.insert_or_assign(key, value.get<std::string>());
            continue;
        }
        // Someone else's entry, or one out of our types' range: kept as it is.
        contents.Foreign.insert_or_assign(key, value.dump());
    }
    return contents;
}

std::string JsonFilePreferences::Format(const Contents& contents) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, text] : contents.Foreign) {
        if (Expected<nlohmann::json> value = ParseJson(text)) {
            json[key] = std::move(value).Value();
        }
    }
    for (const auto& [key, value] : contents.Values) {
        const std::string& name = key;
        std::visit([&](const auto& v) { json[name] = v; }, value);
    }
    // Replaces text that is not UTF-8 rather than failing: the store's own values are ours.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Expected<std::optional<JsonFilePreferences::Contents>> JsonFilePreferences::Read(
    const std::filesystem::path& file) {
    using Result = Expected<std::optional<Contents>>;
    const auto bytes = AtomicFile::ReadIfExists(file, kMaxBytes);
    if (!bytes) {
        return Result::Fail(bytes.Error());
    }
    if (!bytes.Value()) {
        return std::optional<Contents>();
    }
    Expected<Contents> contents = Parse(std::string_view(
        reinterpret_cast<const char*>(bytes.Value()->data()), bytes.Value()->size()));
    if (!contents) {
        return Result::Fail(contents.Error());
    }
    return std::optional<Contents>(std::move(contents).Value());
}

JsonFilePreferences::JsonFilePreferences(std::filesystem::path file, bool readOnly)
    : _file(std::move(file)), _readOnly(readOnly) {
    if (!_readOnly && AtomicFile::RemoveLeftover(_file)) {
        Log::Warning("Removed " + AtomicFile::TempFor(_file).string() +
                     " left by an interrupted save");
    }
    Expected<std::optional<Contents>> contents = Read(_file);
    if (contents) {
        if (contents.Value()) {
            _values = std::move(contents.Value()->Values);
            _foreign = std::move(contents.Value()->Foreign);
        }
        return;
    }
    // A folder that is not one (a file, or one that cannot be made) holds no preferences to
    // be damaged: whoever chose the folder reports it.
    std::error_code folderError;
    if (!std::filesystem::is_directory(_file.parent_path(), folderError)) {
        return;
    }
    Log::Error("Preferences " + _file.string() + " are damaged (" + contents.Error() +
               "); starting from empty preferences");
    if (_readOnly) {
        return;
    }
    // Kept for whoever wants to look at it, and replaced at once, so the next start does not
    // report the same damage again.
    auto aside = AtomicFile::SetAside(_file);
    if (!aside) {
        Log::Error("Preferences " + _file.string() + " could not be set aside: " + aside.Error());
        return;
    }
    Save();
}

void JsonFilePreferences::DeleteKey(std::string_view key) {
    MemoryPreferences::DeleteKey(key);
    if (const auto it = _foreign.find(key); it != _foreign.end()) {
        _foreign.erase(it);
    }
}

void JsonFilePreferences::DeleteAll() {
    MemoryPreferences::DeleteAll();
    _foreign.clear();
}

void JsonFilePreferences::Save() {
    if (_readOnly) {
        return;
    }
    const std::string text = Format({_values, _foreign});
    Expected<void> written = AtomicFile::CreateDirectories(_file.parent_path());
    if (written) {
        written =
            AtomicFile::Write(_file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    }
    // A folder that refuses one save refuses the next: told once until a save gets through.
    if (!written && !_saveFailing) {
        Log::Error("Preferences not saved: " + written.Error());
    }
    _saveFailing = !written;
}

}  // namespace Tesk
