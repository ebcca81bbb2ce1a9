#include "backend-sdl/Game.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "backend-sdl/DemoScene.h"
#include "backend-sdl/ScriptRunner.h"
#include "backend-sdl/SdlAudio.h"
#include "core/util/DataPath.h"
#include "engine/harness/Harness.h"

namespace Tesk::Sdl {
namespace {

// A stall (a debugger, a slow disk) must not turn into one huge step of real time.
constexpr double kMaxFrameSeconds = 0.25;
constexpr int kFallbackFrameRate = 60;
constexpr double kMaxHeldSeconds = 0.5;

Engine::EngineOptions MakeEngineOptions(const LaunchOptions& options, Platform& platform,
                                        const std::filesystem::path& dataDir) {
    Engine::EngineOptions e;
    if (options.Seed) {
        e.Seed = *options.Seed;
    }
    e.Now = options.Now;
    e.Preferences = std::make_unique<JsonFilePreferences>(dataDir / "prefs.json");
    e.System = platform.System(dataDir);
    e.Audio = std::make_unique<SdlAudio>(options.SoundsDir);
    e.TextResources = std::make_unique<Engine::FolderTextResources>(options.AssetsDir);
    e.EchoLog = true;
    e.Renderer = &platform.Renderer();
    return e;
}

int RunScript(const LaunchOptions& options, const GameHooks& hooks, Platform& platform,
              Engine::Harness& harness) {
    std::ifstream in(options.Script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "yatzy: cannot read the script %s\n", options.Script.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const ParsedScript script = ParseScript(text.str());
    const std::string name = options.Script.filename().string();
    if (!script.Ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), script.ErrorLine, script.Error.c_str());
        return 2;
    }
    ScriptRunner runner(platform, harness, name, options.ScreenshotsDir);
    runner.Frame();
    const int result = runner.Run(script);
    hooks.Shutdown(harness.GetEngine());
    if (result == 0) {
        std::printf("%s: %zu steps passed\n", name.c_str(), script.Steps.size());
    }
    return result;
}

}  // namespace

void BootStress(Engine::Engine& engine, Platform& platform) {
    (void)platform;
    RegisterStressScene(engine.GetWorld());
    engine.GetWorld().LoadScene(kStressScene);
}

int RunGame(const LaunchOptions& options, const GameHooks& hooks,
            std::chrono::steady_clock::time_point started) {
    const bool windowless = options.RunMode != LaunchOptions::Mode::Window;
    std::string error;
    auto platform = Platform::Open(
        {options.Width, options.Height, windowless, options.RenderDriver, options.AssetsDir},
        error);
    if (platform == nullptr) {
        std::fprintf(stderr, "yatzy: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path dataDir = PersistentDataPath(options.DataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    int result = 0;
    {
        // The harness is the engine of scripted runs: its queries are the script's eyes.
        Engine::Harness harness(MakeEngineOptions(options, *platform, dataDir));
        Engine::Engine& engine = harness.GetEngine();
        GameHooks active = hooks;
        if (options.Demo) {
            active.Boot = [](Engine::Engine& e, Platform& p, const LaunchOptions&,
                             const std::filesystem::path&) { BootStress(e, p); };
            active.Shutdown = [](Engine::Engine&) {};
        }
        active.Boot(engine, *platform, options, dataDir);
        switch (options.RunMode) {
            case LaunchOptions::Mode::Headless:
                result = RunScript(options, active, *platform, harness);
                break;
            case LaunchOptions::Mode::Bench:
                result = RunBench(options, active, *platform, engine, dataDir, started);
                break;
            default:
                RunWindow(*platform, engine, active);
                break;
        }
    }
    return result;
}

void RunWindow(Platform& platform, Engine::Engine& engine, const GameHooks& hooks) {
    bool running = true;
    bool away = false;
    auto onEvent = [&](AppEvent e) {
        if (e == AppEvent::Quit) {
            running = false;
        } else if (e == AppEvent::Pause && !away) {
            away = true;
            engine.SetApplicationPaused(true);
        } else if (e == AppEvent::Resume && away) {
            away = false;
            engine.SetApplicationPaused(false);
        }
    };
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double heldSeconds = 0.0;
    while (running) {
        if (away) {
            platform.WaitAndPump(engine.GetInput(), onEvent);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        platform.Pump(engine.GetInput(), onEvent);
        if (!running) {
            break;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        const double seconds =
            std::min(static_cast<double>(start - last) / frequency, kMaxFrameSeconds);
        last = start;
        engine.Step(static_cast<float>(seconds));
        platform.Draw(engine.GetWorld());
        // A new scene's art arrives over a few frames: the last complete picture stays up
        // meanwhile (a frozen loading bar beats a flash of missing art), but never for long.
        const bool complete = platform.Renderer().PendingArt() == 0;
        heldSeconds = complete ? 0.0 : heldSeconds + seconds;
        if (complete || heldSeconds > kMaxHeldSeconds) {
            platform.Present();
        }
        int target = engine.GetTime().TargetFrameRate;
        if (target <= 0 && !platform.HasVSync()) {
            target = kFallbackFrameRate;
        }
        if (target > 0) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            const double wait = 1.0 / target - spent;
            if (wait > 0.001) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
    }
    hooks.Shutdown(engine);
}

}  // namespace Tesk::Sdl
