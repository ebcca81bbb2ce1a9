#include "core/save/FileManager.h"

namespace Tesk::Save {

void FileManager::SetPersistentDataPath(const std::filesystem::path& persistentDataPath) {
    s_dataPath = persistentDataPath / "Data";
}

std::filesystem::path FileManager::PathFor(std::string_view filename) {
    return s_dataPath / (std::string(filename) + ".dat");
}

bool FileManager::EnsureDirectory(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(s_dataPath, ec);
    if (ec) {
        error = "cannot create " + s_dataPath.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace Tesk::Save
