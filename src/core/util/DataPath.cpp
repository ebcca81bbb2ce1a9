/*
 * Picks the data folder by trying sources in a fixed order; it only builds a path and creates
 * nothing.
 */
#include "core/util/DataPath.h"

#include <cstdlib>

namespace Tesk {
namespace {

// A variable set to nothing counts as unset, so the next source is tried.
std::optional<std::filesystem::path> FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path PersistentDataPath(const std::optional<std::filesystem::path>& explicitDir) {
    if (explicitDir) {
        return *explicitDir;
    }
    if (auto dir = FromEnvironment("YATZY_DATA_DIR")) {
        return *dir;
    }
    // A relative value is skipped, since it would depend on the working directory.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "yatzy";
    }
    if (auto home = FromEnvironment("HOME")) {
        return *home / ".local" / "share" / "yatzy";
    }
    return std::filesystem::current_path() / "yatzy-data";
}

}  // namespace Tesk
