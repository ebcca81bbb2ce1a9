#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace Tesk::Analytics {

/// An append-only file of JSON lines written by a thread of its own, so a send costs the frame
/// a copy and a lock, never a disk write. The file is rotated once it would pass `MaxBytes`
/// (the full one becomes "<name>.1", replacing the one before), so the two together never
/// hold much more than twice that. Lines that arrive while more than `MaxQueued` wait (a
/// stalled disk) are dropped and counted rather than held without end. Lines reach the disk
/// within `kTick`.
class JsonLinesFile {
public:
    /// The writer looks for lines this often, or sooner once this many wait.
    static constexpr std::chrono::milliseconds kTick{100};
    static constexpr size_t kBurst = 256;

    struct Options {
        std::filesystem::path Path;
        size_t MaxBytes = 512 * 1024;
        size_t MaxQueued = 10000;
    };

    explicit JsonLinesFile(Options options);
    /// Writes what is still queued, then stops the thread.
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    /// Queues one line (without its newline). Any thread.
    void Append(std::string line);
    /// Waits until every line appended before the call is written (or failed to be).
    void Flush();

    const std::filesystem::path& Path() const { return _options.Path; }
    /// Lines dropped because too many were waiting.
    uint64_t Dropped() const;

private:
    void Run();
    void Write(const std::string& chunk);
    bool Open();

    Options _options;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _written;
    std::deque<std::string> _queue;
    uint64_t _appended = 0;
    uint64_t _done = 0;
    uint64_t _dropped = 0;
    int _flushes = 0;
    bool _stop = false;
    // Only the thread touches these.
    int _fd = -1;
    size_t _size = 0;
    bool _failed = false;
    std::thread _thread;
};

}  // namespace Tesk::Analytics
