#include "core/util/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace Tesk {

FolderLock FolderLock::Take(const std::filesystem::path& folder) {
    FolderLock lock;
    const std::filesystem::path file = folder / kFileName;
    // Read-only is enough for flock, and opens a lock file left read-only; an existing file is
    // not changed. Children the game starts must not inherit the claim.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        lock._error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock._state = State::Busy;
            lock._error = folder.string() + " is in use by another process";
        } else {
            lock._error = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        return lock;
    }
    lock._fd = fd;
    lock._state = State::Held;
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)),
      _state(std::exchange(other._state, State::Unavailable)),
      _error(std::move(other._error)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        _fd = std::exchange(other._fd, -1);
        _state = std::exchange(other._state, State::Unavailable);
        _error = std::move(other._error);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (_fd >= 0) {
        ::close(_fd);  // closing the last descriptor of the open file drops the flock
        _fd = -1;
    }
}

}  // namespace Tesk
