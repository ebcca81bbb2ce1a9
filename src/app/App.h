#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/HouseAds.h"

namespace Tesk::Engine {
class Engine;
}

namespace Tesk::App {

struct AppContext;

/// Where the app finds its content and keeps the player's data.
struct AppOptions {
    /// The persistent data folder (save files in its "Data" folder, prefs.json beside it).
    std::filesystem::path DataDir;
    /// The content folder: config/, art/, localization tables.
    std::filesystem::path AssetsDir;
    /// The generated sounds (WAV files and sounds.json).
    std::filesystem::path SoundsDir;
    /// The test advertisement: house cards that load at once, never fail and pay after 1 s,
    /// so scripts can play the paid paths. Wins over `HouseAds`.
    bool TestAds = false;
    /// The developer keys of the match (`DeveloperOptions`).
    bool DeveloperKeys = false;
    /// Reminders go to the desktop (the window's run): its notification server while the game
    /// runs, the user's service manager after. Otherwise none is shown (scripts, figures).
    bool DesktopReminders = false;
    /// The game's command line up to `--notify`, which the service manager's timers run.
    std::vector<std::string> NotifyCommand{};
    /// The desktop entry's and icon's name of the game's notifications.
    std::string AppId{};
    /// The intent the game was opened with from a reminder ("intent:spin" opens that game).
    std::string OpenIntent{};
    /// The house advertisements' behaviour; none: no ads service, nothing is ever offered.
    std::optional<Ads::HouseAdSettings> HouseAds{};
};

/// Starts the game on an engine: registers the three scenes, creates the run-long singletons
/// in their order (the save store loads the records before the splash scene starts), and
/// loads the splash scene. The platform loop then steps the engine. Returns the run's context,
/// which lives as long as the engine's world.
AppContext& Boot(Engine::Engine& engine, const AppOptions& options);

/// The app is closing: saves what changed, as going to the background does.
void Shutdown(Engine::Engine& engine);

}  // namespace Tesk::App
