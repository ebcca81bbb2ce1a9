#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tesk {

/// Whole-file reads and writes that never leave a half-written file behind: a write goes to a
/// temporary file beside the target, is flushed to disk, and then renamed over the target, so an
/// interrupted write leaves the old file or the new one, never a mix.
class AtomicFile {
public:
    /// Writes `bytes` to `path`; false with `error` set on failure (the old file stays).
    static bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                      std::string& error);
    /// Reads a whole file of at most `maxBytes`; nullopt with `error` set when it cannot.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path,
                                                    std::string& error,
                                                    size_t maxBytes = 16u << 20);

    /// Tests only: the next writes fail after this many bytes, as a full disk or a crash would.
    static void FailWritesAfterForTesting(std::optional<size_t> bytes);
};

}  // namespace Tesk
