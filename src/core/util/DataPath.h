#pragma once

#include <filesystem>
#include <optional>

namespace Tesk {

/// The app's persistent data folder: an explicit folder when given, else $YATZY_DATA_DIR, else
/// $XDG_DATA_HOME/yatzy, else ~/.local/share/yatzy.
std::filesystem::path PersistentDataPath(const std::optional<std::filesystem::path>& explicitDir);

}  // namespace Tesk
