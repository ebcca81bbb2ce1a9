#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Analytics {

/// Keeps the last log lines and the custom keys of the run in fixed buffers, and on a fatal
/// signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) writes them as a crash report into its
/// folder with nothing but open(2) and write(2), then lets the signal take its course through
/// the handler that was there before (a sanitizer's, or the default). The next start takes the
/// report with `TakeReport`.
class CrashReporter {
public:
    static constexpr size_t kLines = 32;
    static constexpr size_t kLineBytes = 160;
    static constexpr size_t kKeys = 16;
    static constexpr size_t kKeyBytes = 48;
    static constexpr size_t kValueBytes = 112;
    static constexpr std::string_view kFileName = "crash-report.txt";

    explicit CrashReporter(const std::filesystem::path& folder);
    /// Puts the handlers that were there before back.
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    /// Takes over the fatal signals; one reporter at a time holds them (false when another does).
    bool Install();

    /// One log line (cut to kLineBytes), the oldest overwritten once kLines are kept. Any thread.
    void AddLog(std::string_view line);
    /// Sets or replaces a key; beyond kKeys new keys are ignored. Any thread.
    void SetKey(std::string_view key, std::string_view value);

    /// The report a crash left in `folder`, removed from the disk; none when there is none.
    static std::optional<std::string> TakeReport(const std::filesystem::path& folder);

    /// Writes the report for `signal` to the folder (what the handler does; tests call it).
    void WriteReport(int signal) const;

private:
    static void Handle(int signal);

    struct Slot {
        std::atomic<uint16_t> Size{0};
        char Text[kLineBytes];
    };
    struct Key {
        std::atomic<uint16_t> KeySize{0};
        std::atomic<uint16_t> ValueSize{0};
        char Name[kKeyBytes];
        char Value[kValueBytes];
    };

    char _path[4096] = {};
    std::mutex _mutex;
    Slot _lines[kLines];
    std::atomic<uint64_t> _next{0};
    Key _keys[kKeys];
    bool _installed = false;
};

}  // namespace Tesk::Analytics
