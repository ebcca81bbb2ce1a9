#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/RecordCodec.h"
#include "core/util/AtomicFile.h"

namespace Tesk::Save {

/// What reading one record's file gave: the record, nothing (no file), or an error.
template <typename T>
struct LoadResult {
    std::optional<T> Record;
    /// Empty when the file was read or does not exist.
    std::string Error;
};

/// Writes one record to one file and reads it back: `<data path>/Data/<key>.dat`.
class FileManager {
public:
    /// Sets the app's persistent data path; the records live in its "Data" folder.
    static void SetPersistentDataPath(const std::filesystem::path& persistentDataPath);
    static const std::filesystem::path& DataPath() { return s_dataPath; }
    static std::filesystem::path PathFor(std::string_view filename);

    /// Writes the record when `dirty`; false with `error` set when the write failed (the file
    /// keeps its previous content).
    template <typename T>
    static bool Save(std::string_view filename, const T& objectToSave, bool dirty,
                     std::string& error) {
        if (!dirty) {
            return true;
        }
        if (!EnsureDirectory(error)) {
            return false;
        }
        std::vector<uint8_t> bytes;
        if (!RecordCodec::Encode(objectToSave, bytes, error)) {
            return false;
        }
        return AtomicFile::Write(PathFor(filename), bytes, error);
    }

    /// Reads the record; no record and no error when the file does not exist.
    template <typename T>
    static LoadResult<T> Load(std::string_view filename) {
        LoadResult<T> result;
        const std::filesystem::path path = PathFor(filename);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            return result;
        }
        const auto bytes = AtomicFile::Read(path, result.Error);
        if (!bytes) {
            return result;
        }
        T record;
        if (RecordCodec::Decode(*bytes, record, result.Error)) {
            result.Record = std::move(record);
        } else {
            result.Error = path.filename().string() + ": " + result.Error;
        }
        return result;
    }

private:
    static bool EnsureDirectory(std::string& error);
    static inline std::filesystem::path s_dataPath = "Data";
};

}  // namespace Tesk::Save
