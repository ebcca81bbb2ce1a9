#include "core/util/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tesk {
namespace {

std::optional<size_t>& FailAfter() {
    static std::optional<size_t> limit;
    return limit;
}

std::string Describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

void AtomicFile::FailWritesAfterForTesting(std::optional<size_t> bytes) {
    FailAfter() = bytes;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Describe("cannot create", temp);
        return false;
    }
    size_t toWrite = bytes.size();
    bool injected = false;
    if (FailAfter() && *FailAfter() < toWrite) {
        toWrite = *FailAfter();
        injected = true;
    }
    size_t done = 0;
    while (done < toWrite) {
        const ssize_t n = ::write(fd, bytes.data() + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = Describe("cannot write", temp);
            ::close(fd);
            std::remove(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (injected) {
        ::close(fd);
        std::remove(temp.c_str());
        error = "cannot write " + temp.string() + ": write interrupted";
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Describe("cannot flush", temp);
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = Describe("cannot replace", path);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::filesystem::path& path,
                                                     std::string& error, size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = Describe("cannot open", path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (bytes.size() + n > maxBytes) {
            std::fclose(file);
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = Describe("cannot read", path);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Tesk
