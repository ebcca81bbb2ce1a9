#include "backend-sdl/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "backend-sdl/DemoScene.h"
#include "backend-sdl/ScriptRunner.h"
#include "backend-sdl/SdlAudio.h"
#include "backend-sdl/Termination.h"
#include "core/util/DataPath.h"
#include "core/util/FolderLock.h"
#include "engine/harness/Harness.h"

namespace Tesk::Sdl {
namespace {

// A stall (a debugger, a slow disk) must not turn into one huge step of real time.
constexpr double kMaxFrameSeconds = 0.25;
constexpr int kFallbackFrameRate = 60;
constexpr double kMaxHeldSeconds = 0.5;
// The longest an idle window sleeps without input: work that is polled rather than scheduled
// (a load finishing on a worker thread) is still noticed this soon.
constexpr double kIdlePollSeconds = 0.1;
// How long a minimised window sleeps between looks at a termination signal.
constexpr double kAwayPollSeconds = 0.25;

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

// Reads and checks the whole script before anything runs; prints why it cannot be used.
std::optional<ParsedScript> ReadScript(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::fprintf(stderr, "yatzy: the script %s is a folder, not a file\n", file.c_str());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) {
        text << in.rdbuf();
    }
    if (!in || in.bad()) {
        std::fprintf(stderr, "yatzy: cannot read the script %s\n", file.c_str());
        return std::nullopt;
    }
    ParsedScript script = ParseScript(text.str());
    if (!script.Ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", file.filename().c_str(), script.ErrorLine,
                     script.Error.c_str());
        return std::nullopt;
    }
    return script;
}

int RunScript(const LaunchOptions& options, const ParsedScript& script, const GameHooks& hooks,
              Platform& platform, Engine::Engine& engine, Save::SaveGame* store) {
    const std::string name = options.Script.filename().string();
    // The script's eyes and hands: the harness's queries on the running engine.
    Engine::Harness harness(engine);
    ScriptRunner runner(platform, harness, store, name, options.ScreenshotsDir);
    const int result = runner.Run(script);
    hooks.Shutdown(engine);
    if (result == 0) {
        std::printf("%s: %zu steps passed\n", name.c_str(), script.Steps.size());
    }
    return result;
}

/// A folder of the run's own, removed with everything in it at the end of the run.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "yatzy-bench-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            _path = pattern;
        }
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        if (!_path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(_path, ec);
        }
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace

void BootStress(Engine::Engine& engine, Platform& platform) {
    (void)platform;
    RegisterStressScene(engine.GetWorld());
    engine.GetWorld().LoadScene(kStressScene);
}

int RunGame(const LaunchOptions& options, const GameHooks& hooks,
            std::chrono::steady_clock::time_point started) {
    const bool windowless = options.RunMode != LaunchOptions::Mode::Window;
    // A script that cannot be used is refused before the game touches anything.
    std::optional<ParsedScript> script;
    if (options.RunMode == LaunchOptions::Mode::Headless) {
        script = ReadScript(options.Script);
        if (!script) {
            return 2;
        }
    }
    // Figures must not read or leave anything in the player's own data folder.
    std::optional<TemporaryFolder> benchData;
    std::optional<std::filesystem::path> dataOption = options.DataDir;
    if (options.RunMode == LaunchOptions::Mode::Bench && !dataOption) {
        benchData.emplace();
        if (benchData->Path().empty()) {
            std::fprintf(stderr, "yatzy: no temporary folder for the benchmark's data\n");
            return 1;
        }
        dataOption = benchData->Path();
    }
    const std::filesystem::path dataDir = PersistentDataPath(dataOption);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // Two copies on one folder would each write its own records over the other's and remove
    // the other's half-written files at start: the second one stops before reading anything.
    const FolderLock lock = FolderLock::Take(dataDir);
    if (lock.GetState() == FolderLock::State::Busy) {
        const std::string message = "another copy of the game is using the data folder " +
                                    dataDir.string() + "; close it first";
        std::fprintf(stderr, "yatzy: %s\n", message.c_str());
        if (!windowless) {
            // Fails quietly without a display; the line above is then all there is.
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Yatzy", message.c_str(), nullptr);
        }
        return 1;
    }
    std::error_code folderError;
    if (!lock.Held() && std::filesystem::is_directory(dataDir, folderError)) {
        // A folder that cannot be made or takes no file the game reports itself; only a
        // folder that refuses the lock alone is worth a line here.
        std::fprintf(stderr, "yatzy: the data folder is not locked against a second copy (%s)\n",
                     lock.Error().c_str());
    }
    // The figures are stopped as any program is; the game and the scripts save first.
    if (options.RunMode != LaunchOptions::Mode::Bench) {
        CatchTerminationSignals();
    }
    std::string error;
    auto platform = Platform::Open(
        {options.Width, options.Height, windowless, options.RenderDriver, options.AssetsDir},
        error);
    if (platform == nullptr) {
        std::fprintf(stderr, "yatzy: %s\n", error.c_str());
        return 1;
    }
    // The loop owns the engine; a scripted run lends it to the harness.
    Engine::Engine engine(MakeEngineOptions(options, *platform, dataDir));
    GameHooks active = hooks;
    if (options.Demo) {
        active.Boot = [](Engine::Engine& e, Platform& p, const LaunchOptions&,
                         const std::filesystem::path&) -> Save::SaveGame* {
            BootStress(e, p);
            return nullptr;
        };
        active.Shutdown = [](Engine::Engine&) {};
    }
    Save::SaveGame* store = active.Boot(engine, *platform, options, dataDir);
    switch (options.RunMode) {
        case LaunchOptions::Mode::Headless:
            return RunScript(options, *script, active, *platform, engine, store);
        case LaunchOptions::Mode::Bench:
            return RunBench(options, active, *platform, engine, dataDir, started);
        default:
            return RunWindow(*platform, engine, active);
    }
}

int RunWindow(Platform& platform, Engine::Engine& engine, const GameHooks& hooks) {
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
    bool unshown = false;
    while (running && TerminationSignal() == 0) {
        if (away) {
            // Not forever: a termination signal is noticed at the next wake.
            platform.WaitAndPump(engine.GetInput(), onEvent, kAwayPollSeconds);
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
        if (engine.QuitRequested()) {
            break;
        }
        platform.Draw(engine.GetWorld());
        // An unchanged frame is not shown again: presenting is most of an idle frame's cost.
        // A new scene's art arrives over a few frames: the last complete picture stays up
        // meanwhile (a frozen loading bar beats a flash of missing art), but never for long.
        const bool changed = platform.FrameChanged();
        unshown = unshown || changed;
        const bool complete = platform.Renderer().PendingArt() == 0;
        heldSeconds = complete ? 0.0 : heldSeconds + seconds;
        if (unshown && (complete || heldSeconds > kMaxHeldSeconds)) {
            platform.Present();
            unshown = false;
        }
        const double due = engine.SecondsUntilNextDue();
        if (!changed && complete && due > 0.0) {
            // Nothing moved and nothing is due yet: sleep until it is, or until input comes.
            platform.WaitAndPump(engine.GetInput(), onEvent, std::min(due, kIdlePollSeconds));
            continue;
        }
        int target = engine.GetTime().TargetFrameRate;
        if (target <= 0 && (!platform.HasVSync() || !changed)) {
            target = kFallbackFrameRate;  // vsync paces only presented frames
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
    if (const int signal = TerminationSignal(); signal != 0) {
        std::fprintf(stderr, "yatzy: stopped by %s after saving\n", SignalName(signal));
        return TerminatedStatus(signal);
    }
    return 0;
}

}  // namespace Tesk::Sdl
