#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk {

/// Whole-file reads and writes that survive crashes and odd folders. A write goes to a fresh
/// temporary file beside the target (created exclusively, never through a link), is flushed,
/// renamed over the target, and the folder is flushed, so once it returns the new bytes survive
/// a power cut and an interrupted write leaves the old file. Reads open regular files only and
/// never block, so a FIFO or device named like a save file is an error, not a hang.
class AtomicFile {
public:
    /// One file of a write batch.
    struct Entry {
        std::filesystem::path Path;
        std::span<const uint8_t> Bytes;
    };

    /// Writes `bytes` to `path`; on failure the old file stays and the error says why.
    static Expected<void> Write(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    /// Writes every entry's temporary file and flushes each, then renames them in order and
    /// flushes their folders once. A failure before the renames leaves every old file; the
    /// error names the first file that failed.
    static Expected<void> WriteAll(std::span<const Entry> entries);

    /// Whether a read goes through a symbolic link at the path or refuses it as an error.
    enum class Links { Follow, Refuse };
    static constexpr size_t kDefaultMaxBytes = 16u << 20;

    /// The bytes of a regular file of at most `maxBytes`, or none when nothing is there. A read
    /// that fails with an I/O error is tried once more before it counts as failed. With
    /// `Links::Refuse` a link at the path, dangling or not, is an error and is never followed.
    static Expected<std::optional<std::vector<uint8_t>>> ReadIfExists(
        const std::filesystem::path& path, size_t maxBytes = kDefaultMaxBytes,
        Links links = Links::Follow);

    /// Moves a damaged file out of the way to `<name>.damaged` (or `.damaged.2`, `.3`, ...:
    /// an earlier copy is never replaced) and flushes the folder; returns where it went. A link
    /// is moved itself, never what it points to.
    /// Nothing there is not an error: the path is returned empty.
    static Expected<std::filesystem::path> SetAside(const std::filesystem::path& path);

    /// Creates the folder and any missing parents, flushing each parent so they last.
    static Expected<void> CreateDirectories(const std::filesystem::path& dir);
    /// Flushes a folder's entries (names created, renamed or removed in it).
    static Expected<void> SyncDirectory(const std::filesystem::path& dir);
    /// Removes the temporary file a write to `path` may have left when it was cut short;
    /// true when there was one.
    static bool RemoveLeftover(const std::filesystem::path& path);

    /// The temporary file a write to `path` goes through.
    static std::filesystem::path TempFor(const std::filesystem::path& path);

    /// Tests only: the next writes fail after this many bytes, as a full disk or a crash would.
    static void FailWritesAfterForTesting(std::optional<size_t> bytes);
    /// Tests only: the next `count` reads of files whose name contains `name` fail with
    /// `error` (an errno value such as EIO).
    static void FailReadsForTesting(const std::string& name, int count, int error);
};

}  // namespace Tesk
