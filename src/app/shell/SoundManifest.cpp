#include "app/shell/SoundManifest.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/util/Json.h"

namespace Tesk::App {

Expected<SoundManifest> SoundManifest::Parse(std::string_view text) {
    const Expected<nlohmann::json> json = ParseJsonObject(text);
    if (!json) {
        return Expected<SoundManifest>::Fail(json.Error());
    }
    SoundManifest manifest;
    for (const auto& [field, value] : json.Value().items()) {
        std::vector<std::string>& files = manifest._fields[field];
        if (value.is_string()) {
            files.push_back(value.get<std::string>());
            continue;
        }
        if (!value.is_array()) {
            return Expected<SoundManifest>::Fail("field " + field +
                                                 " is neither a file nor a list of files");
        }
        for (const nlohmann::json& file : value) {
            if (!file.is_string()) {
                return Expected<SoundManifest>::Fail("field " + field +
                                                     " lists something that is not a file name");
            }
            files.push_back(file.get<std::string>());
        }
    }
    return manifest;
}

Expected<SoundManifest> SoundManifest::Load(const std::filesystem::path& soundsDir) {
    const std::filesystem::path path = soundsDir / kFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Expected<SoundManifest>::Fail(path.string() + " could not be opened");
    }
    std::ostringstream text;
    text << in.rdbuf();
    Expected<SoundManifest> manifest = Parse(text.str());
    if (!manifest) {
        return Expected<SoundManifest>::Fail(path.string() + ": " + manifest.Error());
    }
    return manifest;
}

const std::vector<std::string>& SoundManifest::Files(std::string_view field) const {
    static const std::vector<std::string> kNone;
    const auto it = _fields.find(field);
    return it != _fields.end() ? it->second : kNone;
}

}  // namespace Tesk::App
