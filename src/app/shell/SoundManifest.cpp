#include "app/shell/SoundManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Tesk {

std::optional<SoundManifest> SoundManifest::Parse(std::string_view text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SoundManifest manifest;
    for (const auto& [field, value] : json.items()) {
        std::vector<std::string>& files = manifest._fields[field];
        if (value.is_string()) {
            files.push_back(value.get<std::string>());
            continue;
        }
        if (!value.is_array()) {
            error = "field " + field + " is neither a file nor a list of files";
            return std::nullopt;
        }
        for (const nlohmann::json& file : value) {
            if (!file.is_string()) {
                error = "field " + field + " lists something that is not a file name";
                return std::nullopt;
            }
            files.push_back(file.get<std::string>());
        }
    }
    return manifest;
}

std::optional<SoundManifest> SoundManifest::Load(const std::filesystem::path& soundsDir,
                                                 std::string& error) {
    const std::filesystem::path path = soundsDir / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + " could not be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<SoundManifest> manifest = Parse(text.str(), error);
    if (!manifest) {
        error = path.string() + ": " + error;
    }
    return manifest;
}

const std::vector<std::string>& SoundManifest::Files(std::string_view field) const {
    static const std::vector<std::string> kNone;
    const auto it = _fields.find(field);
    return it != _fields.end() ? it->second : kNone;
}

}  // namespace Tesk
