#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tesk::Sdl {

/// What the `yatzy` command was asked to do.
struct LaunchOptions {
    enum class Mode { Window, Headless, Bench, Help, Notify };
    Mode RunMode = Mode::Window;
    /// Empty: the platform's persistent data folder.
    std::optional<std::filesystem::path> DataDir;
    std::optional<uint64_t> Seed;
    /// The calendar time to start from, in seconds since 1970 UTC; the system's when unset.
    std::optional<double> Now;
    std::filesystem::path AssetsDir;
    std::filesystem::path SoundsDir;
    std::filesystem::path Script;
    std::filesystem::path ScreenshotsDir{"."};
    /// Window size in screen points; headless runs default to the full reference canvas.
    int Width = 540;
    int Height = 960;
    /// An SDL render driver to insist on; empty for the default.
    std::string RenderDriver;
    /// Runs the built-in stress scene instead of the game.
    bool Demo = false;
    /// Test advertisements: one is always ready and its card pays after 1 s.
    bool TestAds = false;
    /// Our own house advertisements as the ads service (`--ads house`); by default in the
    /// window, not in scripted runs or the bench unless asked for (`--ads house`, or a latency
    /// or failure rate given).
    bool HouseAds = false;
    /// Seconds a house advertisement takes to load, and the share of loads that fail.
    double AdLatency = 1.5;
    double AdFailureRate = 0.1;
    /// The developer keys (T settles a match at once).
    bool Developer = false;
    /// Frames measured per scene by --bench.
    int BenchFrames = 300;
    /// --notify: the reminder to show (the service manager's timers run it).
    std::string NotifyId;
    /// --open: what a reminder opened the game with ("intent:spin").
    std::string OpenIntent;
};

/// A parsed command line, or the reason it was refused.
struct ParsedCommandLine {
    LaunchOptions Options;
    std::string Error;
};

/// Where content is found when neither the command line nor the environment says.
struct ContentDefaults {
    std::filesystem::path AssetsDir;
    std::filesystem::path SoundsDir;
};

/// Where an installed game's content is: `share/yatzy/assets` and `share/yatzy/sounds` beside
/// the `bin` folder of `executable`, when that assets folder holds the text tables; else
/// `built` (the source and build trees the executable was compiled from).
ContentDefaults ContentBeside(const std::filesystem::path& executable, ContentDefaults built);

/// Reads the arguments after the program name. `assetsEnv` is $YATZY_ASSETS_DIR (empty when
/// unset): it overrides the default assets folder, and --assets overrides both. `renderers`
/// are the render drivers --renderer may name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const ContentDefaults& defaults, const std::string& assetsEnv,
                                   const std::vector<std::string>& renderers);

/// The usage text printed with --help and after a refused command line.
const char* Usage();

}  // namespace Tesk::Sdl
