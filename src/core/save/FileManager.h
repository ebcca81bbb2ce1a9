#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/Log.h"
#include "core/save/RecordCodec.h"
#include "core/save/RecordRules.h"
#include "core/util/AtomicFile.h"
#include "core/util/Expected.h"

namespace Tesk::Save {

/// One record's bytes on their way to its file.
struct PendingWrite {
    std::string Key;
    std::vector<uint8_t> Bytes;
    /// The file there now could not be read: keep it as `<key>.dat.damaged` before replacing it.
    bool SetAsideFirst = false;
    /// The file's own name in the folder, for a file that is no record (`<key>.dat` when empty).
    std::string FileName;
    /// The file goes instead, after the round's other files are in place.
    bool Remove = false;

    /// A record's bytes for `<key>.dat`.
    static PendingWrite Of(std::string key, std::vector<uint8_t> bytes, bool setAsideFirst) {
        PendingWrite write;
        write.Key = std::move(key);
        write.Bytes = std::move(bytes);
        write.SetAsideFirst = setAsideFirst;
        return write;
    }
};

/// Writes one record to one file and reads it back: `<data path>/Data/<key>.dat`.
class FileManager {
public:
    /// Sets the app's persistent data path; the records live in its "Data" folder.
    static void SetPersistentDataPath(const std::filesystem::path& persistentDataPath);
    static const std::filesystem::path& DataPath() { return s_dataPath; }
    static std::filesystem::path PathFor(std::string_view filename);

    /// The record's bytes in the save format.
    template <typename T>
    static Expected<std::vector<uint8_t>> Serialize(const T& record) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!RecordCodec::Encode(record, bytes, error)) {
            return Expected<std::vector<uint8_t>>::Fail(error);
        }
        return bytes;
    }

    /// Writes the record when `dirty`; on failure the file keeps its previous content.
    template <typename T>
    static Expected<void> Save(std::string_view filename, const T& objectToSave, bool dirty) {
        if (!dirty) {
            return Expected<void>::Ok();
        }
        auto bytes = Serialize(objectToSave);
        if (!bytes) {
            return Expected<void>::Fail(bytes.Error());
        }
        std::vector<PendingWrite> writes;
        writes.push_back(PendingWrite::Of(std::string(filename), std::move(bytes).Value(), false));
        std::vector<std::string> notes;
        return WriteAll(writes, notes);
    }

    /// Writes every record's file together (see AtomicFile::WriteAll), after making the folder
    /// and setting damaged files aside; `notes` receives a line for each file set aside (for
    /// the log, which the caller writes on its own thread).
    static Expected<void> WriteAll(std::span<const PendingWrite> writes,
                                   std::vector<std::string>& notes);

    /// Reads the record: none when its file does not exist; an error naming the file when it
    /// cannot be opened, is a symbolic link or not a regular file, cannot be read, holds no
    /// graph of T or breaks the record's rules (`RecordRules`). Values the rules correct are
    /// logged, one warning each.
    template <typename T>
    static Expected<std::optional<T>> Load(std::string_view filename) {
        const std::filesystem::path path = PathFor(filename);
        // A link is never read through: saving would replace it by a file, so it is damage,
        // set aside as it is.
        auto bytes =
            AtomicFile::ReadIfExists(path, AtomicFile::kDefaultMaxBytes, AtomicFile::Links::Refuse);
        if (!bytes) {
            return Expected<std::optional<T>>::Fail(bytes.Error());
        }
        if (!bytes.Value()) {
            return std::optional<T>();
        }
        T record;
        std::string error;
        std::vector<std::string> notes;
        if (!RecordCodec::Decode(*bytes.Value(), record, error) ||
            !RecordRules::Apply(record, notes, error)) {
            return Expected<std::optional<T>>::Fail(path.filename().string() + ": " + error);
        }
        for (const std::string& note : notes) {
            Log::Warning(path.filename().string() + ": " + note);
        }
        return std::optional<T>(std::move(record));
    }

    /// Removes the temporary files that writes cut short by a crash left beside the records.
    static void RemoveLeftovers(std::span<const std::string_view> filenames);

private:
    static inline std::filesystem::path s_dataPath = "Data";
};

}  // namespace Tesk::Save
