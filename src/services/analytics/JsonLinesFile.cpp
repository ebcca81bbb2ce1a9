#include "services/analytics/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace Tesk::Analytics {

JsonLinesFile::JsonLinesFile(Options options)
    : _options(std::move(options)), _thread([this] { Run(); }) {}

JsonLinesFile::~JsonLinesFile() {
    {
        const std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
    if (_fd >= 0) {
        ::close(_fd);
    }
}

void JsonLinesFile::Append(std::string line) {
    {
        const std::lock_guard lock(_mutex);
        ++_appended;
        if (_queue.size() >= _options.MaxQueued) {
            ++_dropped;
            ++_done;
            return;
        }
        _queue.push_back(std::move(line));
        // Waking the writer is a system call; it comes on its own every tick, so only a
        // burst asks for it early.
        if (_queue.size() != kBurst) {
            return;
        }
    }
    _wake.notify_one();
}

void JsonLinesFile::Flush() {
    std::unique_lock lock(_mutex);
    const uint64_t target = _appended;
    ++_flushes;
    _wake.notify_one();
    _written.wait(lock, [&] { return _done >= target; });
    --_flushes;
}

uint64_t JsonLinesFile::Dropped() const {
    const std::lock_guard lock(_mutex);
    return _dropped;
}

bool JsonLinesFile::Open() {
    if (_fd >= 0) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(_options.Path.parent_path(), ec);
    _fd =
        ::open(_options.Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (_fd < 0) {
        return false;
    }
    struct stat st {};
    _size = ::fstat(_fd, &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    return true;
}

void JsonLinesFile::Write(const std::string& chunk) {
    if (_size > 0 && _size + chunk.size() > _options.MaxBytes) {
        ::close(_fd);
        _fd = -1;
        std::filesystem::path old = _options.Path;
        old += ".1";
        std::rename(_options.Path.c_str(), old.c_str());
    }
    if (!Open()) {
        // A folder that cannot be written loses the lines, not the game.
        _failed = true;
        return;
    }
    size_t at = 0;
    while (at < chunk.size()) {
        const ssize_t n = ::write(_fd, chunk.data() + at, chunk.size() - at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            _failed = true;
            return;
        }
        at += static_cast<size_t>(n);
    }
    _size += chunk.size();
}

void JsonLinesFile::Run() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait_for(lock, kTick, [&] {
            return _stop || _queue.size() >= kBurst || (_flushes > 0 && !_queue.empty());
        });
        if (_queue.empty()) {
            if (_stop) {
                return;
            }
            continue;
        }
        std::deque<std::string> lines;
        lines.swap(_queue);
        lock.unlock();
        // A chunk never spans a rotation, so each file holds whole lines only.
        std::string chunk;
        for (std::string& line : lines) {
            if (!chunk.empty() && _size + chunk.size() + line.size() + 1 > _options.MaxBytes) {
                Write(chunk);
                chunk.clear();
            }
            chunk += line;
            chunk += '\n';
        }
        if (!chunk.empty()) {
            Write(chunk);
        }
        lock.lock();
        _done += lines.size();
        _written.notify_all();
    }
}

}  // namespace Tesk::Analytics
