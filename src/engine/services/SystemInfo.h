#pragma once

#include <cstdint>
#include <string>

namespace Tesk::Engine {

/// Facts about the device the game runs on. The platform backend fills them at start; tests
/// set them to the case they check (a 2000 MB phone, a given data folder).
struct SystemInfo {
    /// Installed memory in megabytes.
    int32_t SystemMemorySize = 4096;
    /// Folder where the app may keep files between runs.
    std::string PersistentDataPath = ".";
    /// Screen size in pixels.
    int32_t ScreenWidth = 1080;
    int32_t ScreenHeight = 1920;
};

}  // namespace Tesk::Engine
