#pragma once

#include <memory>

namespace Configuration {
class Configs;
}

namespace Tesk {
struct SavedMatch;
}

namespace Tesk::App {

class AdsController;
class SoundManager;

}  // namespace Tesk::App

namespace Tesk::Analytics {
class IAnalyticsSink;
}

namespace Tesk::Cloud {
class IGamesService;
}

namespace Tesk::Events {
class EventBus;
}

namespace Tesk::Engine {
class MainThreadQueue;
class WallClock;
}  // namespace Tesk::Engine

namespace Tesk::Localization {
class LocalizationManager;
}

namespace Tesk::Notifications {
class INotifications;
class IReminders;
}  // namespace Tesk::Notifications

namespace Tesk::RemoteConfig {
class ICountryLookup;
class IRemoteConfig;
}  // namespace Tesk::RemoteConfig

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

class SceneRouter;

/// The run's shared parts, made once by start-up and handed to every scene builder and
/// run-long component instead of being looked up in registries. Start-up fills it in its
/// order (tables, texts, the store, sound, the games service, ads, notifications, the remote
/// configuration and the country check), so a part is set before anything made after
/// it reads it; scenes are built only once all are set. Tests make their own
/// (`Testing::TestContext`). Every part is borrowed: its owner outlives the context's users.
struct AppContext {
    /// The six records and the preferences beside them.
    Save::SaveGame* Store = nullptr;
    /// The content tables, read-only but for the store's sort of the dice catalogue at load.
    Configuration::Configs* Tables = nullptr;
    /// The calendar clock and the boot clock that cooldowns are measured on.
    Engine::WallClock* Clock = nullptr;
    /// The text tables.
    Localization::LocalizationManager* Texts = nullptr;
    SoundManager* Sound = nullptr;
    /// The games service the cloud copy of the save goes through (offline today).
    Cloud::IGamesService* Games = nullptr;
    /// Rewarded advertisements.
    AdsController* Ads = nullptr;
    /// Local notifications (none are scheduled today).
    Notifications::INotifications* Notifications = nullptr;
    /// The reminders planned from the game's state (the mini-games' refills); none planned
    /// today.
    Notifications::IReminders* Reminders = nullptr;
    /// The remote configuration (the "RemoteConfigSource" preference: a URL or a file).
    RemoteConfig::IRemoteConfig* RemoteConfig = nullptr;
    /// Where the player is (the "CountryLookupHost" preference; none set: the look-up fails).
    RemoteConfig::ICountryLookup* Country = nullptr;
    /// The run's game events: the store's records, the match and the screens raise on it.
    Events::EventBus* Events = nullptr;
    /// Where the events' analytics calls go (the catalogue's reporter, made by the run).
    Analytics::IAnalyticsSink* Analytics = nullptr;
    /// The one way between scenes.
    SceneRouter* Router = nullptr;
    /// The one hand-over from other threads to the frame.
    Engine::MainThreadQueue* MainThread = nullptr;
    /// A match the last run did not finish, offered in the menu until the player resumes or
    /// forfeits it.
    std::shared_ptr<const SavedMatch> UnfinishedMatch;
    /// The last run's match could not be read: the menu tells the player its stake came back.
    bool UnfinishedMatchLost = false;
    /// The match the next game scene picks up, set when the player resumes.
    std::shared_ptr<const SavedMatch> ResumeMatch;
};

}  // namespace Tesk::App
