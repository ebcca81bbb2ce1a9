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
#include "app/App.h"
#include "app/AppContext.h"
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
    if (const auto self = std::filesystem::read_symlink("/proc/self/exe", error); !error) {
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
    hooks.Boot = [](Tesk::Engine::Engine& engine, Platform&, const LaunchOptions& options,
                    const std::filesystem::path& dataDir) {
        Tesk::App::AppOptions app{dataDir, options.AssetsDir, options.SoundsDir, options.TestAds,
                                  options.Developer};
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
