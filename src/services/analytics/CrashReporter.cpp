#include "services/analytics/CrashReporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/util/AtomicFile.h"

namespace Tesk::Analytics {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"};

std::atomic<CrashReporter*> s_reporter{nullptr};
struct sigaction s_previous[std::size(kSignals)];

// The handler's own helpers: no allocation, no locks, no stdio.
void Put(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text += n;
        size -= static_cast<size_t>(n);
    }
}

void Put(int fd, const char* text) {
    Put(fd, text, std::strlen(text));
}

void PutNumber(int fd, long long value) {
    char digits[24];
    size_t at = sizeof digits;
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value)
                                    : static_cast<unsigned long long>(value);
    do {
        digits[--at] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) {
        digits[--at] = '-';
    }
    Put(fd, digits + at, sizeof digits - at);
}

size_t Copy(char* to, size_t capacity, std::string_view from) {
    const size_t n = std::min(capacity, from.size());
    std::memcpy(to, from.data(), n);
    // A line break inside would start a false entry of the report.
    std::replace(to, to + n, '\n', ' ');
    return n;
}

}  // namespace

CrashReporter::CrashReporter(const std::filesystem::path& folder) {
    const std::string path = (folder / kFileName).string();
    std::memcpy(_path, path.data(), std::min(path.size(), sizeof _path - 1));
}

CrashReporter::~CrashReporter() {
    if (!_installed) {
        return;
    }
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &s_previous[i], nullptr);
    }
    s_reporter.store(nullptr);
}

bool CrashReporter::Install() {
    CrashReporter* none = nullptr;
    if (!s_reporter.compare_exchange_strong(none, this)) {
        return none == this;
    }
    struct sigaction action {};
    action.sa_handler = &CrashReporter::Handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &s_previous[i]);
    }
    _installed = true;
    return true;
}

void CrashReporter::AddLog(std::string_view line) {
    const std::lock_guard lock(_mutex);
    Slot& slot = _lines[_next.load(std::memory_order_relaxed) % kLines];
    slot.Size.store(0, std::memory_order_release);
    const size_t n = Copy(slot.Text, kLineBytes, line);
    slot.Size.store(static_cast<uint16_t>(n), std::memory_order_release);
    _next.fetch_add(1, std::memory_order_release);
}

void CrashReporter::SetKey(std::string_view key, std::string_view value) {
    const std::lock_guard lock(_mutex);
    key = key.substr(0, kKeyBytes);
    Key* free = nullptr;
    for (Key& k : _keys) {
        const uint16_t size = k.KeySize.load(std::memory_order_relaxed);
        if (size == 0 && free == nullptr) {
            free = &k;
        } else if (std::string_view(k.Name, size) == key) {
            free = &k;
            break;
        }
    }
    if (free == nullptr || key.empty()) {
        return;
    }
    free->ValueSize.store(0, std::memory_order_release);
    free->KeySize.store(static_cast<uint16_t>(Copy(free->Name, kKeyBytes, key)),
                        std::memory_order_release);
    free->ValueSize.store(static_cast<uint16_t>(Copy(free->Value, kValueBytes, value)),
                          std::memory_order_release);
}

void CrashReporter::WriteReport(int signal) const {
    const int fd = ::open(_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return;
    }
    Put(fd, "signal ");
    PutNumber(fd, signal);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal) {
            Put(fd, " ");
            Put(fd, kSignalNames[i]);
        }
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    Put(fd, "\ntime ");
    PutNumber(fd, static_cast<long long>(now.tv_sec));
    Put(fd, "\n");
    for (const Key& k : _keys) {
        const uint16_t keySize = k.KeySize.load(std::memory_order_acquire);
        if (keySize == 0) {
            continue;
        }
        Put(fd, "key ");
        Put(fd, k.Name, keySize);
        Put(fd, "=");
        Put(fd, k.Value, k.ValueSize.load(std::memory_order_acquire));
        Put(fd, "\n");
    }
    // Oldest line first.
    const uint64_t next = _next.load(std::memory_order_acquire);
    const uint64_t first = next > kLines ? next - kLines : 0;
    for (uint64_t i = first; i < next; ++i) {
        const Slot& slot = _lines[i % kLines];
        Put(fd, "log ");
        Put(fd, slot.Text, slot.Size.load(std::memory_order_acquire));
        Put(fd, "\n");
    }
    ::close(fd);
}

void CrashReporter::Handle(int signal) {
    if (CrashReporter* reporter = s_reporter.exchange(nullptr)) {
        reporter->WriteReport(signal);
    }
    // The handler that was there before has its say: a sanitizer's report, or the default end.
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (kSignals[i] == signal) {
            sigaction(signal, &s_previous[i], nullptr);
        }
    }
    raise(signal);
}

std::optional<std::string> CrashReporter::TakeReport(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    // Ours is a few KB; anything much larger, or not a plain file, was not written by us.
    const auto bytes = AtomicFile::ReadIfExists(path, 64 * 1024, AtomicFile::Links::Refuse);
    if (bytes && !bytes.Value()) {
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!bytes) {
        return std::nullopt;
    }
    const std::vector<uint8_t>& data = *bytes.Value();
    return std::string(data.begin(), data.end());
}

}  // namespace Tesk::Analytics
