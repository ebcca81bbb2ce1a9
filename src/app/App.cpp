#include "app/App.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>

#include "app/AppContext.h"
#include "app/match/CoachTables.h"
#include "app/match/MatchKeeper.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/AssetLoader.h"
#include "app/shell/CloudController.h"
#include "app/shell/ConfigHolder.h"
#include "app/shell/DeveloperOptions.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SaveGameHolder.h"
#include "app/shell/SceneNames.h"
#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/shell/SoundManifest.h"
#include "app/shell/StorageNotice.h"
#include "app/ui/TextFitter.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/math/Random.h"
#include "core/prefs/Preferences.h"
#include "core/reminders/ReminderPlan.h"
#include "engine/Engine.h"
#include "engine/services/WallClock.h"
#include "services/analytics/AnalyticsReporter.h"
#include "services/analytics/DesktopAnalytics.h"
#include "services/cloud/GamesService.h"
#include "services/cloud/SecretStore.h"
#include "services/cloud/WebDavGamesService.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationHolder.h"
#include "services/localization/LocalizationManager.h"
#include "services/net/Http.h"
#include "services/notifications/DesktopNotifications.h"
#include "services/notifications/NotificationController.h"
#include "services/notifications/Notifications.h"
#include "services/remoteconfig/CountryChecker.h"
#include "services/remoteconfig/CountryLookup.h"
#include "services/remoteconfig/RemoteConfig.h"

namespace Tesk::App {
namespace {

/// The platform services, owned by the run: the ones the game runs without today, and those
/// made once the preferences that set them are read.
struct StandIns {
    explicit StandIns(Engine::MainThreadQueue& mainThread) : Games(mainThread), Http(mainThread) {}

    Cloud::OfflineGamesService Games;
    Notifications::NoNotifications Notifications;
    /// The desktop's, in the window's run.
    std::unique_ptr<Notifications::DesktopNotifications> Desktop;
    /// The reminders' own draws, so planning them never shifts the game's.
    Random ReminderWords{static_cast<uint64_t>(std::time(nullptr))};
    std::optional<Notifications::NotificationController> Reminders;
    std::optional<RemoteConfig::DocumentRemoteConfig> RemoteConfig;
    std::optional<RemoteConfig::HttpCountryLookup> Country;
    std::optional<RemoteConfig::CountryChecker> Checker;
    // The country draw's own source: a seeded run's stream (its scripts' wheel turns and
    // rolls) stays the same whether or not the check draws.
    Random CountryDraws{std::random_device{}()};
    // Last, so it stops and drops what it still owes before the services it answers go.
    Net::HttpWorker Http;
};

/// Owns the run's context, its router, its event bus and the services' stand-ins on the first
/// run-long object, so all outlive every component that borrows them (a scene's objects go before
/// the kept ones, and every kept component's teardown runs before any is freed).
class AppHost : public Engine::Component {
public:
    explicit AppHost(Engine::World& world)
        : Services(*world.GetEngine().GetMainThreadQueue()), _router(world) {
        Context.Router = &_router;
        Context.Clock = &world.GetEngine().GetWallClock();
        Context.MainThread = world.GetEngine().GetMainThreadQueue().get();
        Context.Events = &_events;
        // Without a store (no records, no player) the events are reported into a sink that
        // drops them.
        Context.Analytics = &_dropping;
    }

    AppContext Context;
    StandIns Services;
    /// The desktop's games service (a WebDAV account), once the store's preferences are there.
    std::unique_ptr<Cloud::IGamesService> Games;

    /// The analytics services of the desktop, writing into `folder`, for the store's player.
    void StartAnalytics(const std::filesystem::path& folder, Save::SaveGame& store) {
        Analytics::DesktopAnalytics::Options options;
        options.Folder = folder;
        options.Reporting = [&store] { return store.PlayerData().PreferredCountry; };
        options.Sharing = Analytics::SharingChosen(store.Preferences());
        options.Device = Analytics::DesktopDevice(GetEngine().GetSystem());
        options.MainThread = Context.MainThread;
        options.Endpoint = store.Preferences().GetString(Analytics::kEndpointPref);
        _analytics = std::make_unique<Analytics::DesktopAnalytics>(std::move(options));
        Context.Analytics = _analytics.get();
        // Before the reporter: the switch turned off sends nothing, its own event included.
        _sharing = _events.Subscribe([this](const Events::GameEvent& event) {
            const auto* changed = std::get_if<Events::SettingChanged>(&event);
            if (changed != nullptr && changed->Which == Events::Setting::ShareUsage &&
                changed->On != _analytics->Sharing()) {
                _analytics->SetSharing(changed->On);
            }
        });
    }

    /// Reports the run's events to the context's analytics sink.
    void StartReporting() {
        if (Context.Analytics != nullptr) {
            _reporter.emplace(_events, *Context.Analytics);
        }
        if (_analytics != nullptr) {
            _analytics->Start();
        }
    }

protected:
    // With the developer keys, M in the menu starts a match as the game record sets it up:
    // the way a measuring script reaches the match without knowing where the buttons are.
    void Update() override {
        if (Services.Desktop != nullptr) {
            Services.Desktop->Poll();
        }
        Engine::Engine& engine = GetEngine();
        if (_analytics != nullptr) {
            _analytics->RefreshGate();
            // The crash reporter tells which scene a crash came in.
            const std::string& scene = engine.GetWorld().ActiveScene().Name();
            if (scene != _scene) {
                _scene = scene;
                _analytics->Telemetry().SetCrashKeyValue("scene", scene);
                _analytics->Telemetry().SetCrashLog("scene " + scene);
            }
        }
        if (DeveloperOptions::Keys && engine.GetInput().GetKeyDown(Engine::KeyCode::M) &&
            engine.GetWorld().ActiveScene().Name() == kMenuSceneName) {
            _router.Load(SceneId::Game);
        }
    }
    // The kept objects go in the order they were made, this one first: the rest find the
    // parts gone, as they would find no store, rather than parts being torn down. The store
    // outlives the bus, so its records stop raising on it first.
    void OnDestroy() override {
        if (Context.Store != nullptr) {
            Context.Store->SetEvents(nullptr);
        }
        _reporter.reset();
        _sharing = Connection{};
        _analytics.reset();
        Context = AppContext{};
        Context.Router = &_router;
    }

private:
    SceneRouter _router;
    Events::EventBus _events;
    Analytics::NullAnalyticsSink _dropping;
    std::unique_ptr<Analytics::DesktopAnalytics> _analytics;
    Connection _sharing;
    std::string _scene;
    std::optional<Analytics::AnalyticsReporter> _reporter;
};

std::unique_ptr<Notifications::DesktopNotifications> DesktopReminders(Engine::World& world,
                                                                      AppContext& context,
                                                                      const AppOptions& options) {
    Notifications::DesktopNotifications::Setup setup;
    setup.NotifyCommand = options.NotifyCommand;
    setup.Look.Icon = options.AppId;
    setup.Look.DesktopEntry = options.AppId;
    setup.Look.OpenLabel = Localization::LocalizationManager::GetLocalizedText(
        "play", Localization::LocalizationManager::TextType::NORMAL);
    Engine::WallClock* clock = context.Clock;
    setup.Now = [clock] { return clock->Now(); };
    setup.MainThread = world.GetEngine().GetMainThreadQueue();
    // The menu's hub opens the game it announced as soon as it is up.
    setup.Opened = [&context](const std::string& intent) {
        context.OpenOnMenu = Reminders::GameOfIntent(intent);
    };
    return std::make_unique<Notifications::DesktopNotifications>(std::move(setup));
}

/// Creates one run-long object; its component keeps it across scene changes.
template <typename T, typename... Args>
T& CreateRunLong(Engine::World& world, std::string name, Args&&... args) {
    return world.CreateObject(std::move(name)).AddComponent<T>(std::forward<Args>(args)...);
}

SoundManager::ClipCounts ClipCountsIn(const std::filesystem::path& soundsDir) {
    const Expected<SoundManifest> manifest = SoundManifest::Load(soundsDir);
    if (!manifest) {
        Log::Warning("The sound manifest could not be read (" + manifest.Error() +
                     "); the clip lists stay silent");
        return {};
    }
    return SoundManager::ClipCounts::From(manifest.Value());
}

/// Where the loader finds each item: "dice/skin_<id>", "rooms/room_<id>", "minigames/<game>"
/// under the art folder. Read after the store has sorted the dice catalogue.
AssetLoader::Setup LoaderSetup(const Configuration::Configs* tables) {
    AssetLoader::Setup setup;
    if (tables == nullptr) {
        return setup;
    }
    for (const Configuration::MarketDice& dice : tables->Dice().MarketDices) {
        if (dice.DiceId < 0) {
            continue;
        }
        const auto id = static_cast<size_t>(dice.DiceId);
        if (setup.DiceTextures.size() <= id) {
            setup.DiceTextures.resize(id + 1);
        }
        setup.DiceTextures[id].Address = "dice/skin_" + std::to_string(dice.DiceId);
    }
    for (const Configuration::Room& room : tables->Rooms().Rooms) {
        setup.RoomBgs.push_back({"rooms/room_" + std::to_string(room.RoomId)});
    }
    setup.Scratch.Address = "minigames/scratch";
    setup.Spin.Address = "minigames/spin";
    setup.SevenUp.Address = "minigames/seven_up";
    return setup;
}

/// The house advertisements as the options set them (the test advertisement first), or no
/// ads service.
AdsController::Setup AdsSetup(const AppOptions& options, const AppContext& context) {
    std::optional<Ads::HouseAdSettings> settings = options.HouseAds;
    if (options.TestAds) {
        settings = Ads::HouseAdSettings::TestAds();
    }
    if (!settings) {
        AdsController::Setup none;
        none.Events = context.Events;
        return none;
    }
    return AdsController::HouseAds(
        *settings, Ads::LoadHouseAdCards(options.AssetsDir / "ads" / "house_ads.json"),
        context.Events);
}

/// The remote configuration and the country look-up as the preferences set them, and the
/// country check over both, started at once: nothing in it waits on the frame.
void StartCountryCheck(Engine::Engine& engine, StandIns& services, AppContext& context,
                       const std::filesystem::path& dataDir) {
    Engine::MainThreadQueue& mainThread = *engine.GetMainThreadQueue();
    const IPreferences* prefs = context.Store != nullptr ? &context.Store->Preferences() : nullptr;
    auto setting = [prefs](std::string_view key) {
        return prefs != nullptr ? prefs->GetString(key) : std::string();
    };
    RemoteConfig::DocumentRemoteConfig::Setup setup;
    setup.Source = setting(RemoteConfig::kRemoteConfigPref);
    if (!dataDir.empty()) {
        setup.CacheFile = dataDir / "remote-config.json";
    }
    setup.Now = [clock = context.Clock] { return clock != nullptr ? clock->Now() : 0.0; };
    context.RemoteConfig = &services.RemoteConfig.emplace(mainThread, services.Http, setup);
    RemoteConfig::HttpCountryLookup::Setup lookup;
    lookup.Host = setting(RemoteConfig::kCountryHostPref);
    context.Country = &services.Country.emplace(mainThread, services.Http, lookup);
    RemoteConfig::CountryChecker::Parts parts;
    parts.Store = context.Store;
    // A game pointed at no remote configuration has no remote check to fail every start.
    parts.Config = setup.Source.empty() ? nullptr : context.RemoteConfig;
    parts.Lookup = context.Country;
    parts.Events = context.Events;
    parts.Draw = [&random = services.CountryDraws] { return random.Value(); };
    parts.Region = RemoteConfig::SystemRegion(Localization::ProcessEnvironment);
    services.Checker.emplace(std::move(parts)).Start();
}

}  // namespace

AppContext& Boot(Engine::Engine& engine, const AppOptions& options) {
    DeveloperOptions::Keys = options.DeveloperKeys;
    Engine::World& world = engine.GetWorld();
    AppHost& host = CreateRunLong<AppHost>(world, "App", world);
    host.GetGameObject().DontDestroyOnLoad();
    AppContext& context = host.Context;
    world.RegisterScene(std::string(kSplashSceneName),
                        [&context](Engine::World& w) { BuildSplashScene(w, context); });
    world.RegisterScene(std::string(kMenuSceneName),
                        [&context](Engine::World& w) { BuildMenuScene(w, context); });
    world.RegisterScene(std::string(kGameSceneName),
                        [&context](Engine::World& w) { BuildGameScene(w, context); });

    const std::filesystem::path dataDir =
        options.DataDir.empty() ? std::filesystem::path(engine.GetSystem().PersistentDataPath)
                                : options.DataDir;

    // The run-long objects, in start-up order. The tables come first because the store's
    // load sorts the dice catalogue, and the store has loaded before the splash scene starts.
    context.Tables =
        CreateRunLong<ConfigHolder>(world, "Configs", options.AssetsDir / "config").Tables();
    // Every text after this point may be looked up; the tables load on the first look-up.
    context.Texts =
        CreateRunLong<Localization::LocalizationHolder>(world, "Localization").Manager();
    // Playing on without a word would lose the player's progress at the next start.
    const std::string storageProblem = DataFolderProblem(dataDir);
    if (!storageProblem.empty()) {
        Log::Error("The data folder cannot be used (" + storageProblem +
                   "): progress will not be kept");
        ShowStorageNotice(world);
    }
    context.Store = CreateRunLong<SaveGameHolder>(world, "SaveGame", dataDir, context.Tables,
                                                  !storageProblem.empty())
                        .Store();
    if (context.Store != nullptr) {
        context.Store->SetEvents(context.Events);
        // The player's language, or the desktop's until they pick one.
        if (context.Texts != nullptr) {
            Localization::UseCulture(*context.Texts,
                                     Localization::ChosenCulture(context.Store->Preferences(),
                                                                 Localization::ProcessEnvironment));
        }
    }
    // A match the last run was cut off in is offered when the menu comes up.
    TakeUnfinishedMatch(context);
    context.Sound = &CreateRunLong<SoundManager>(world, "SoundManager",
                                                 ClipCountsIn(options.SoundsDir), context.Store);
    // The two analytics senders, and the cloud copy here as it arrives.
    // A folder that cannot keep progress cannot keep events either.
    if (context.Store != nullptr && storageProblem.empty()) {
        host.StartAnalytics(dataDir / "analytics", *context.Store);
    }
    host.StartReporting();
    context.Games = &host.Services.Games;
    if (context.Store != nullptr) {
        host.Games = std::make_unique<Cloud::WebDavGamesService>(
            *context.MainThread, context.Store->Preferences(),
            Cloud::OpenSecretStore(dataDir / "cloud-account"),
            Cloud::WebDavGamesService::Options{});
        context.Games = host.Games.get();
    }
    // Signs a player who was signed in back in at once, and reads the account's copy.
    CreateRunLong<CloudController>(world, "CloudController", context);
    context.Ads = &CreateRunLong<AdsController>(world, "AdsController", AdsSetup(options, context));
    // The reminders: the last run's are cancelled and all planned again at once. The remote
    // configuration and the country check follow, in that order, as they arrive.
    context.Notifications = &host.Services.Notifications;
    if (options.DesktopReminders) {
        host.Services.Desktop = DesktopReminders(world, context, options);
        context.Notifications = host.Services.Desktop.get();
    }
    context.OpenOnMenu = Reminders::GameOfIntent(options.OpenIntent);
    Engine::WallClock* clock = context.Clock;
    context.Reminders =
        &host.Services.Reminders.emplace(Notifications::NotificationController::Parts{
            context.Notifications, context.Store, [clock] { return clock->Now(); },
            &host.Services.ReminderWords});
    host.Services.Reminders->Start();
    StartCountryCheck(engine, host.Services, context, storageProblem.empty() ? dataDir : "");
    // The dice textures read the catalogue the store has just sorted.
    CreateRunLong<DiceTextureController>(world, "DiceTextureController", context.Tables);
    CreateRunLong<AssetLoader>(world, "AssetLoader",
                               std::make_unique<FileAssetCatalogue>(options.AssetsDir / "art"),
                               LoaderSetup(context.Tables));

    context.Coach = &CreateRunLong<CoachTables>(world, "CoachTables", dataDir);
    if (CoachTables::IsOn(context.Store) && context.Store != nullptr) {
        // Ready by the time a match starts: the game record's variant first.
        context.Coach->Request(context.Store->GameData().GameYatzyType == YatzyType::Yatzy
                                   ? YatzyType::Yatzy
                                   : YatzyType::Yahtzee);
    }

    // Every screen's texts, in every language, kept inside their boxes.
    CreateRunLong<TextFitter>(world, "TextFitter");

    if (context.ResumeMatch != nullptr && context.Router != nullptr) {
        context.Router->Load(SceneId::Game);  // the lesson picked up again
    } else {
        world.LoadScene(kSplashSceneName);
    }
    return context;
}

void Shutdown(Engine::Engine& engine) {
    // A closing game waits a little for the server: the copy goes up with the last session.
    if (CloudController* cloud = CloudController::Instance()) {
        cloud->SaveBeforeQuit(std::chrono::seconds(3));
    }
    if (auto* holder = engine.GetWorld().FindObjectOfType<SaveGameHolder>()) {
        if (Save::SaveGame* store = holder->Store()) {
            store->Save();
            store->FinishWrites();  // the game quits only once its progress is on disk
        }
    }
}

}  // namespace Tesk::App
