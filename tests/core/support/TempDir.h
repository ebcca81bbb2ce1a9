#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace Tesk::Testing {

/// A fresh directory under the system's temporary folder, removed with its contents.
struct TempDir {
    std::filesystem::path Path;

    TempDir() {
        std::random_device rd;
        Path = std::filesystem::temp_directory_path() /
               ("yatzy-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(Path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace Tesk::Testing
