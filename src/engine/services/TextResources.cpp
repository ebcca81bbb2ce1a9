#include "engine/services/TextResources.h"

#include <fstream>
#include <iterator>

namespace Tesk::Engine {

std::optional<std::string> MemoryTextResources::Load(std::string_view name) const {
    if (const auto it = Texts.find(name); it != Texts.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> FolderTextResources::Load(std::string_view name) const {
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    for (const char* extension : {".json", ".txt"}) {
        std::filesystem::path path = _folder / relative;
        path += extension;
        std::ifstream file(path, std::ios::binary);
        if (file) {
            return std::string(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
        }
    }
    return std::nullopt;
}

}  // namespace Tesk::Engine
