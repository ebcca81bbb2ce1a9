// The yatzy executable: the game's window, or a scripted windowless run for tests.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backend-sdl/CommandLine.h"
#include "backend-sdl/Game.h"
#include "backend-sdl/Platform.h"

#ifdef YATZY_HAVE_APP
#include <unistd.h>

#include "app/App.h"
#include "app/AppContext.h"
#include "core/util/DataPath.h"
#include "services/notifications/ReminderEntry.h"
#endif

#ifdef YATZY_HAVE_APP
namespace {

/// The game's arguments that a reminder shown later must repeat: the data folder it was given.
std::vector<std::string> DataArguments(const Tesk::Sdl::LaunchOptions& options) {
    if (!options.DataDir) {
        return {};
    }
    // Absolute: the timer runs it from another folder.
    return {"--data-dir", std::filesystem::absolute(*options.DataDir).string()};
}

/// `yatzy --notify ID`: shows the reminder; opened, it becomes the game at what it announced.
int NotifyAndOpen(const Tesk::Sdl::LaunchOptions& options, const std::filesystem::path& self) {
    const Tesk::Notifications::ReminderOutcome outcome =
        Tesk::Notifications::ShowReminder({Tesk::PersistentDataPath(options.DataDir),
                                           options.AssetsDir,
                                           options.NotifyId,
                                           {"Yatzy", YATZY_APP_ID, YATZY_APP_ID, ""}});
    if (!outcome.Error.empty()) {
        std::fprintf(stderr, "yatzy: the reminder was not shown: %s\n", outcome.Error.c_str());
        return 1;
    }
    if (!outcome.Open) {
        return 0;
    }
    std::vector<std::string> args = {self.string()};
    for (std::string& arg : DataArguments(options)) {
        args.push_back(std::move(arg));
    }
    args.insert(args.end(), {"--open", *outcome.Open});
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "yatzy: the game could not be opened from the reminder\n");
    return 1;
}

}  // namespace
#endif

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    using namespace Tesk::Sdl;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const char* assetsEnv = std::getenv("YATZY_ASSETS_DIR");
    // An installed game reads the content installed with it; a built one the trees it was
    // built from.
    ContentDefaults content{YATZY_SOURCE_ASSETS_DIR, YATZY_BUILD_SOUNDS_DIR};
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        content = ContentBeside(self, content);
    }
    const ParsedCommandLine parsed =
        ParseCommandLine(args, content, assetsEnv ? assetsEnv : "", RenderDriverNames());
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "yatzy: %s\n%s", parsed.Error.c_str(), Usage());
        return 2;
    }
    if (parsed.Options.RunMode == LaunchOptions::Mode::Help) {
        std::fputs(Usage(), stdout);
        return 0;
    }
    GameHooks hooks;
#ifdef YATZY_HAVE_APP
    if (parsed.Options.RunMode == LaunchOptions::Mode::Notify) {
        return NotifyAndOpen(parsed.Options, self);
    }
    hooks.Boot = [&self](Tesk::Engine::Engine& engine, Platform&, const LaunchOptions& options,
                         const std::filesystem::path& dataDir) {
        Tesk::App::AppOptions app{dataDir, options.AssetsDir, options.SoundsDir, options.TestAds,
                                  options.Developer};
        // Scripts and figures leave the desktop alone.
        app.DesktopReminders = options.RunMode == LaunchOptions::Mode::Window && !options.Demo;
        if (!self.empty()) {
            app.NotifyCommand = {self.string()};
            for (std::string& arg : DataArguments(options)) {
                app.NotifyCommand.push_back(std::move(arg));
            }
        }
        app.AppId = YATZY_APP_ID;
        app.OpenIntent = options.OpenIntent;
        if (options.HouseAds) {
            Tesk::Ads::HouseAdSettings ads;
            ads.LoadSeconds = options.AdLatency;
            ads.FailureRate = options.AdFailureRate;
            ads.Seed = options.Seed.value_or(ads.Seed);
            app.HouseAds = ads;
        }
        return Tesk::App::Boot(engine, app).Store;
    };
    hooks.Shutdown = [](Tesk::Engine::Engine& engine) { Tesk::App::Shutdown(engine); };
#else
    hooks.Boot = [](Tesk::Engine::Engine& engine, Platform& platform, const LaunchOptions&,
                    const std::filesystem::path&) -> Tesk::Save::SaveGame* {
        BootStress(engine, platform);
        return nullptr;
    };
    hooks.Shutdown = [](Tesk::Engine::Engine&) {};
#endif
    return RunGame(parsed.Options, hooks, started);
}
