#include "core/save/FileManager.h"

#include "core/log/Log.h"

namespace Tesk::Save {

void FileManager::SetPersistentDataPath(const std::filesystem::path& persistentDataPath) {
    s_dataPath = persistentDataPath / "Data";
}

std::filesystem::path FileManager::PathFor(std::string_view filename) {
    return s_dataPath / (std::string(filename) + ".dat");
}

Expected<void> FileManager::WriteAll(std::span<const PendingWrite> writes,
                                     std::vector<std::string>& notes) {
    if (writes.empty()) {
        return Expected<void>::Ok();
    }
    if (auto made = AtomicFile::CreateDirectories(s_dataPath); !made) {
        return made;
    }
    std::vector<AtomicFile::Entry> entries;
    std::vector<std::filesystem::path> removals;
    entries.reserve(writes.size());
    for (const PendingWrite& write : writes) {
        const std::filesystem::path path =
            write.FileName.empty() ? PathFor(write.Key) : s_dataPath / write.FileName;
        if (write.Remove) {
            removals.push_back(path);
            continue;
        }
        if (write.SetAsideFirst) {
            // A file we could not read may still hold the player's progress: it is kept, never
            // written over.
            auto aside = AtomicFile::SetAside(path);
            if (!aside) {
                return Expected<void>::Fail(aside.Error());
            }
            if (!aside.Value().empty()) {
                notes.push_back("The damaged " + path.string() + " was kept as " +
                                aside.Value().string());
            }
        }
        entries.push_back({path, write.Bytes});
    }
    if (!entries.empty()) {
        if (auto written = AtomicFile::WriteAll(entries); !written) {
            return written;
        }
    }
    for (const std::filesystem::path& path : removals) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        if (ec) {
            return Expected<void>::Fail("cannot remove " + path.string() + ": " + ec.message());
        }
    }
    return Expected<void>::Ok();
}

void FileManager::RemoveLeftovers(std::span<const std::string_view> filenames) {
    for (std::string_view filename : filenames) {
        if (AtomicFile::RemoveLeftover(PathFor(filename))) {
            Log::Warning("Removed " + AtomicFile::TempFor(PathFor(filename)).string() +
                         " left by an interrupted save");
        }
    }
}

}  // namespace Tesk::Save
