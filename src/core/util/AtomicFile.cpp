/*
 * Replaces files whole, reads them whole up to a size cap, moves damaged ones aside and creates
 * folders. A write has two phases: `WriteTemp` puts an entry's bytes into a flushed temporary
 * file, and only when the whole batch has got that far does `WriteAll` rename the files into place
 * and flush their folders; `Write` is a batch of one. Reads go through `ReadOnce`, which hands
 * back errno beside the message so that `ReadIfExists` can pick out the one error worth a second
 * try. The test seams are shared by the whole process.
 */
#include "core/util/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace Tesk {
namespace {

namespace fs = std::filesystem;

// Test seams; atomic because the save writer runs on its own thread.
std::atomic<long long> g_failWritesAfter{-1};
// Guards the three fields below together, so a read never sees a new name with an old count or
// errno.
std::mutex g_failReadsMutex;
std::string g_failReadsName;
int g_failReads = 0;
int g_failReadsErrno = 0;

// Whether the test seam fails this read; `error` receives its errno.
bool InjectedReadFailure(const fs::path& path, int& error) {
    std::lock_guard lock(g_failReadsMutex);
    if (g_failReads <= 0 || path.filename().string().find(g_failReadsName) == std::string::npos) {
        return false;
    }
    // Only a read whose file name matches uses up one of the planned failures.
    --g_failReads;
    error = g_failReadsErrno;
    return true;
}

std::string Describe(const std::string& what, const fs::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Owns one descriptor and closes it on every return path. A negative value means there is none, so
// the result of a failed `open` can be wrapped directly and tested with `Get`.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return _fd; }
    // Closes now, reporting the error a close can carry (a delayed write failure).
    int Close() {
        const int result = ::close(_fd);
        // Forgotten even when the close failed: the destructor would otherwise close the number
        // again, and by then another thread may have been given it for a different file.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

fs::path FolderOf(const fs::path& path) {
    // A bare name such as `a.dat` has an empty parent, which cannot be opened; its folder is the
    // current one.
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Writes one temporary file and flushes it; removes it again on failure.
Expected<void> WriteTemp(const fs::path& temp, std::span<const uint8_t> bytes) {
    // A leftover or planted temp file (even a link to elsewhere) is removed, never followed:
    // the new one is created exclusively and refuses to open a link.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        return Expected<void>::Fail(Describe("cannot remove the old", temp, errno));
    }
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        return Expected<void>::Fail(Describe("cannot create", temp, errno));
    }
    size_t toWrite = bytes.size();
    bool injected = false;
    // The limit applies to each temporary file separately. With a limit of 10, a 25-byte file gets
    // 10 bytes and then fails, while a file of 10 bytes or fewer is written normally.
    const long long limit = g_failWritesAfter.load();
    if (limit >= 0 && static_cast<size_t>(limit) < toWrite) {
        toWrite = static_cast<size_t>(limit);
        injected = true;
    }
    size_t done = 0;
    while (done < toWrite) {
        // A write may take only part of the bytes, so the loop goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Kept before the `unlink`, which may overwrite errno.
            const int error = errno;
            ::unlink(temp.c_str());
            return Expected<void>::Fail(Describe("cannot write", temp, error));
        }
        done += static_cast<size_t>(n);
    }
    if (injected) {
        ::unlink(temp.c_str());
        return Expected<void>::Fail("cannot write " + temp.string() + ": write interrupted");
    }
    // The flush has to come before the caller's rename, or a power cut could leave the new name on
    // a file whose bytes never reached the disk. If `fsync` fails, `Close` is not called and the
    // destructor closes the descriptor.
    if (::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Expected<void>::Fail(Describe("cannot flush", temp, error));
    }
    return Expected<void>::Ok();
}

// One attempt at reading a whole regular file; `error` receives errno on failure.
Expected<std::optional<std::vector<uint8_t>>> ReadOnce(const fs::path& path, size_t maxBytes,
                                                       AtomicFile::Links links, int& error) {
    using Result = Expected<std::optional<std::vector<uint8_t>>>;
    error = 0;
    // Without O_NONBLOCK, opening a FIFO waits for a writer forever.
    const int noFollow = links == AtomicFile::Links::Refuse ? O_NOFOLLOW : 0;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow));
    if (fd.Get() < 0) {
        error = errno;
        if (error == ENOENT) {
            // A success holding no value: nothing is there. An empty file gives an empty vector
            // instead.
            return Result(std::nullopt);
        }
        struct stat entry {};
        // ELOOP can also come from a chain of links among the parent folders, so `lstat` checks
        // that the last name itself is a link before the message says so.
        if (noFollow != 0 && error == ELOOP && ::lstat(path.c_str(), &entry) == 0 &&
            S_ISLNK(entry.st_mode)) {
            return Result::Fail(path.string() + " is a symbolic link");
        }
        return Result::Fail(Describe("cannot open", path, error));
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0) {
        error = errno;
        return Result::Fail(Describe("cannot inspect", path, error));
    }
    if (!S_ISREG(info.st_mode)) {
        return Result::Fail(path.string() + " is not a regular file");
    }
    // Checked before `reserve`, so an oversized file does not cause an allocation of its size. A
    // file of exactly `maxBytes` is accepted.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return Result::Fail(path.string() + " is larger than " + std::to_string(maxBytes) +
                            " bytes");
    }
    if (InjectedReadFailure(path, error)) {
        return Result::Fail(Describe("cannot read", path, error));
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            return Result::Fail(Describe("cannot read", path, error));
        }
        if (n == 0) {
            break;
        }
        // The file may have grown since `fstat`, so the cap is checked again before each block is
        // added.
        if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            return Result::Fail(path.string() + " is larger than " + std::to_string(maxBytes) +
                                " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return Result(std::optional<std::vector<uint8_t>>(std::move(bytes)));
}

}  // namespace

void AtomicFile::FailWritesAfterForTesting(std::optional<size_t> bytes) {
    // Stays in force for later writes until it is called again with no value, which stores -1.
    g_failWritesAfter = bytes ? static_cast<long long>(*bytes) : -1;
}

void AtomicFile::FailReadsForTesting(const std::string& name, int count, int error) {
    std::lock_guard lock(g_failReadsMutex);
    g_failReadsName = name;
    g_failReads = count;
    g_failReadsErrno = error;
}

fs::path AtomicFile::TempFor(const fs::path& path) {
    fs::path temp = path;
    // Appended, not swapped for the extension, so `a.json` and `a.bin` get different temporary
    // files. Being in the target's folder also keeps the rename within one folder.
    temp += ".tmp";
    return temp;
}

Expected<void> AtomicFile::Write(const fs::path& path, std::span<const uint8_t> bytes) {
    const Entry entry{path, bytes};
    return WriteAll(std::span<const Entry>(&entry, 1));
}

// The entries must name different paths, since two with the same path would share one temporary
// file.
Expected<void> AtomicFile::WriteAll(std::span<const Entry> entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        Expected<void> written = WriteTemp(TempFor(entries[i].Path), entries[i].Bytes);
        if (!written) {
            // Only the entries before `i` are cleaned up here; `WriteTemp` removes its own file
            // when writing or flushing fails.
            for (size_t j = 0; j < i; ++j) {
                ::unlink(TempFor(entries[j].Path).c_str());
            }
            return written;
        }
    }
    // A set, so a folder holding several entries is flushed once.
    std::set<fs::path> folders;
    for (size_t i = 0; i < entries.size(); ++i) {
        const fs::path temp = TempFor(entries[i].Path);
        if (std::rename(temp.c_str(), entries[i].Path.c_str()) != 0) {
            const int error = errno;
            // Entries before `i` are already in place and stay. If the second of three renames
            // fails, the first file is new, the other two keep their old contents, and the
            // temporary files of those two are removed.
            for (size_t j = i; j < entries.size(); ++j) {
                ::unlink(TempFor(entries[j].Path).c_str());
            }
            // What was renamed already must still last.
            for (const fs::path& folder : folders) {
                (void)SyncDirectory(folder);
            }
            return Expected<void>::Fail(Describe("cannot replace", entries[i].Path, error));
        }
        folders.insert(FolderOf(entries[i].Path));
    }
    // The rename lives in the folder: until the folder is flushed a power cut can undo it.
    for (const fs::path& folder : folders) {
        // A failed flush does not undo the renames; the first such error is returned.
        if (Expected<void> synced = SyncDirectory(folder); !synced) {
            return synced;
        }
    }
    return Expected<void>::Ok();
}

Expected<std::optional<std::vector<uint8_t>>> AtomicFile::ReadIfExists(const fs::path& path,
                                                                       size_t maxBytes,
                                                                       Links links) {
    int error = 0;
    auto read = ReadOnce(path, maxBytes, links, error);
    // A missing file counts as a success and is not retried, and neither are failures that leave
    // `error` at 0, such as a file that is too large. One injected EIO is therefore hidden by the
    // second try; two in a row reach the caller.
    if (!read && error == EIO) {
        read = ReadOnce(path, maxBytes, links, error);  // a transient fault of the medium
    }
    return read;
}

Expected<fs::path> AtomicFile::SetAside(const fs::path& path) {
    for (int n = 1; n <= 1000; ++n) {
        fs::path aside = path;
        // Gives `x.damaged` for the first try, then `x.damaged.2`, `x.damaged.3` and so on up to
        // 1000.
        aside += n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n);
        // A hard link never replaces an existing name, unlike rename; the original is then
        // unlinked. Folders that refuse links (some filesystems) fall back to a checked rename.
        // Without AT_SYMLINK_FOLLOW a symbolic link is linked itself, not its target.
        if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), 0) == 0) {
            // The new name exists before the old one goes, so a crash in between leaves the file
            // under both names, not under neither.
            if (::unlink(path.c_str()) != 0) {
                return Expected<fs::path>::Fail(Describe("cannot set aside", path, errno));
            }
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == ENOENT) {
            return fs::path();
        } else {
            struct stat existing {};
            // `rename` would replace an existing copy, so the name is looked up first; `lstat`
            // also finds a dangling link there.
            if (::lstat(aside.c_str(), &existing) == 0) {
                continue;
            }
            if (std::rename(path.c_str(), aside.c_str()) != 0) {
                if (errno == ENOENT) {
                    return fs::path();
                }
                return Expected<fs::path>::Fail(Describe("cannot set aside", path, errno));
            }
        }
        // Both names are in the same folder, so one flush covers the added and the removed one.
        if (Expected<void> synced = SyncDirectory(FolderOf(path)); !synced) {
            return Expected<fs::path>::Fail(synced.Error());
        }
        return aside;
    }
    return Expected<fs::path>::Fail("cannot set aside " + path.string() +
                                    ": too many damaged copies beside it");
}

Expected<void> AtomicFile::CreateDirectories(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        return Expected<void>::Ok();
    }
    // Create from the outermost missing folder inwards, flushing each one's parent.
    std::vector<fs::path> missing;
    // For `a/b/c` with only `a` present this collects `a/b/c` and then `a/b`; walking the list
    // backwards creates `a/b` first. A relative path ends at the empty parent, an absolute one at
    // the root, which is its own parent.
    for (fs::path at = dir; !at.empty() && !fs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another process may have made the folder meanwhile; whether
        // the result really is a folder is checked at the end.
        if (::mkdir(it->c_str(), 0755) != 0 && errno != EEXIST) {
            return Expected<void>::Fail(Describe("cannot create", *it, errno));
        }
        if (Expected<void> synced = SyncDirectory(FolderOf(*it)); !synced) {
            return synced;
        }
    }
    if (!fs::is_directory(dir, ec)) {
        return Expected<void>::Fail("cannot use " + dir.string() + ": it is not a folder");
    }
    return Expected<void>::Ok();
}

Expected<void> AtomicFile::SyncDirectory(const fs::path& dir) {
    // Read-only access is enough to flush a folder, and O_DIRECTORY makes any other kind of file
    // an error.
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return Expected<void>::Fail(Describe("cannot open the folder", dir, errno));
    }
    if (::fsync(fd.Get()) != 0) {
        return Expected<void>::Fail(Describe("cannot flush the folder", dir, errno));
    }
    return Expected<void>::Ok();
}

bool AtomicFile::RemoveLeftover(const fs::path& path) {
    // A missing file and a failed removal both give false.
    return ::unlink(TempFor(path).c_str()) == 0;
}

}  // namespace Tesk
