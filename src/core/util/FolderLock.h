#pragma once

#include <filesystem>
#include <string>

namespace Tesk {

/// One process's exclusive claim on a folder, for as long as the object lives: an advisory
/// `flock` on a lock file in it. The kernel drops the claim when the process ends however it
/// ends (killed included), so a crash never leaves the folder claimed. Other processes that
/// only read the folder need not take it.
class FolderLock {
public:
    enum class State {
        /// This object holds the folder.
        Held,
        /// Another process holds it.
        Busy,
        /// No lock could be taken (the folder cannot be made or is read-only, the file system
        /// has no locks); `Error` says why.
        Unavailable,
    };

    /// The lock file's name in the folder. It stays there between runs: removing it would let
    /// a process still opening the old file and one creating a new one both hold "the" lock.
    static constexpr const char* kFileName = "yatzy.lock";

    /// Tries once to claim `folder` (which must exist); never waits.
    static FolderLock Take(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    /// Gives the claim up.
    ~FolderLock();

    State GetState() const { return _state; }
    bool Held() const { return _state == State::Held; }
    /// Why the folder is not held; empty when it is.
    const std::string& Error() const { return _error; }

private:
    FolderLock() = default;
    void Release();

    int _fd = -1;
    State _state = State::Unavailable;
    std::string _error;
};

}  // namespace Tesk
