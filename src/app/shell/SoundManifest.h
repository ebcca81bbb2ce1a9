#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk::App {

/// The sound manifest written next to the generated sounds (sounds.json): each field of the
/// sound manager with its file, or with its files in order for a clip list. The sound manager
/// reads only how many clips each list holds; the audio backend maps names to files.
class SoundManifest {
public:
    static constexpr std::string_view kFileName = "sounds.json";

    /// Parses the manifest's text; an error when it is not a manifest.
    static Expected<SoundManifest> Parse(std::string_view text);
    /// Reads `<soundsDir>/sounds.json`.
    static Expected<SoundManifest> Load(const std::filesystem::path& soundsDir);

    /// The files of `field`: one for a clip, several for a list, none when it is absent.
    const std::vector<std::string>& Files(std::string_view field) const;
    /// How many clips `field` holds.
    int32_t Count(std::string_view field) const {
        return static_cast<int32_t>(Files(field).size());
    }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> _fields;
};

}  // namespace Tesk::App
