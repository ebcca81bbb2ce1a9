#include "backend-sdl/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace Tesk::Sdl {
namespace {

bool ToInt(const std::string& s, int64_t& out) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    int64_t a = 0;
    int64_t b = 0;
    if (x == std::string::npos || !ToInt(s.substr(0, x), a) || !ToInt(s.substr(x + 1), b) ||
        a < 16 || b < 16 || a > 8192 || b > 8192) {
        return false;
    }
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The options that stand alone; false for any other argument.
bool ReadSwitch(const std::string& a, LaunchOptions& o) {
    using Mode = LaunchOptions::Mode;
    const std::pair<std::string_view, Mode> modes[] = {{"--help", Mode::Help},
                                                       {"-h", Mode::Help},
                                                       {"--headless", Mode::Headless},
                                                       {"--bench", Mode::Bench}};
    for (const auto& [name, mode] : modes) {
        if (a == name) {
            o.RunMode = mode;
            return true;
        }
    }
    const std::pair<std::string_view, bool LaunchOptions::*> flags[] = {
        {"--demo", &LaunchOptions::Demo},
        {"--test-ads", &LaunchOptions::TestAds},
        {"--developer", &LaunchOptions::Developer}};
    for (const auto& [name, flag] : flags) {
        if (a == name) {
            o.*flag = true;
            return true;
        }
    }
    return false;
}

// A number of `v` within [low, high], or none.
std::optional<double> NumberIn(const std::string& v, double low, double high) {
    double n = 0.0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(n) || n < low ||
        n > high) {
        return std::nullopt;
    }
    return n;
}

bool TakesValue(const std::string& a) {
    constexpr std::string_view kOptions[] = {"--script",
                                             "--data-dir",
                                             "--assets",
                                             "--sounds",
                                             "--screenshots",
                                             "--renderer",
                                             "--seed",
                                             "--now",
                                             "--size",
                                             "--frames",
                                             "--ads",
                                             "--ad-latency",
                                             "--ad-failure-rate",
                                             "--notify",
                                             "--open"};
    return std::ranges::find(kOptions, a) != std::end(kOptions);
}

std::string RendererError(const std::string& v, const std::vector<std::string>& renderers) {
    if (std::find(renderers.begin(), renderers.end(), v) != renderers.end()) {
        return {};
    }
    std::string known;
    for (const std::string& name : renderers) {
        known += (known.empty() ? "" : ", ") + name;
    }
    return "--renderer takes one of " + known + ", not '" + v + "'";
}

// What was said of the advertisements, resolved once every option is read.
struct AdsGiven {
    std::optional<bool> House;
    bool Tuned = false;
};

// Takes the value `v` of option `a` (one `TakesValue` lists); an error message when it does not
// fit.
std::string ReadValue(const std::string& a, const std::string& v, LaunchOptions& o,
                      const std::vector<std::string>& renderers, bool& sizeGiven, AdsGiven& ads) {
    std::string error;
    if (a == "--ads") {
        if (v != "house" && v != "none") {
            error = "--ads takes house or none, not '" + v + "'";
        }
        ads.House = v == "house";
    } else if (a == "--ad-latency") {
        const std::optional<double> n = NumberIn(v, 0.0, 60.0);
        if (!n) {
            error = "--ad-latency takes seconds from 0 to 60, not '" + v + "'";
        }
        o.AdLatency = n.value_or(0.0);
        ads.Tuned = true;
    } else if (a == "--ad-failure-rate") {
        const std::optional<double> n = NumberIn(v, 0.0, 1.0);
        if (!n) {
            error = "--ad-failure-rate takes a share from 0 to 1, not '" + v + "'";
        }
        o.AdFailureRate = n.value_or(0.0);
        ads.Tuned = true;
    } else if (a == "--script") {
        o.Script = v;
    } else if (a == "--data-dir") {
        if (v.empty()) {
            // An empty path would put the save files in whatever folder the game runs in.
            error = "--data-dir needs a folder, not an empty name";
        }
        o.DataDir = v;
    } else if (a == "--assets") {
        o.AssetsDir = v;
    } else if (a == "--sounds") {
        o.SoundsDir = v;
    } else if (a == "--screenshots") {
        o.ScreenshotsDir = v;
    } else if (a == "--renderer") {
        o.RenderDriver = v;
        error = RendererError(v, renderers);
    } else if (a == "--seed") {
        int64_t seed = 0;
        if (!ToInt(v, seed) || seed < 0) {
            error = "--seed takes a non-negative integer, not '" + v + "'";
        }
        o.Seed = static_cast<uint64_t>(seed);
    } else if (a == "--now") {
        double now = 0.0;
        const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), now);
        if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(now) || now < 0.0) {
            error = "--now takes seconds since 1970 UTC, not '" + v + "'";
        }
        o.Now = now;
    } else if (a == "--size") {
        if (!ParseSize(v, o.Width, o.Height)) {
            error = "--size takes WIDTHxHEIGHT (16 to 8192), not '" + v + "'";
        }
        sizeGiven = true;
    } else if (a == "--notify") {
        o.RunMode = LaunchOptions::Mode::Notify;
        o.NotifyId = v;
    } else if (a == "--open") {
        o.OpenIntent = v;
    } else if (a == "--frames") {
        int64_t n = 0;
        if (!ToInt(v, n) || n < 10 || n > 100000) {
            error = "--frames takes a count from 10 to 100000, not '" + v + "'";
        }
        o.BenchFrames = static_cast<int>(n);
    }
    return error;
}

// What the options mean together: a script needs the headless run and the other way round,
// and the windowless runs draw a phone's screen unless told otherwise.
void CheckTogether(ParsedCommandLine& result, bool sizeGiven, const AdsGiven& ads) {
    LaunchOptions& o = result.Options;
    // Scripted runs and the bench show no advertisement unless told, so their screens do not
    // depend on a load's luck.
    o.HouseAds = ads.House.value_or(ads.Tuned || o.RunMode == LaunchOptions::Mode::Window);
    if (ads.House == false && (ads.Tuned || o.TestAds)) {
        result.Error = "--ads none takes no other advertisement option";
    }
    const bool headless = o.RunMode == LaunchOptions::Mode::Headless;
    if (headless && o.Script.empty()) {
        result.Error = "--headless needs --script FILE";
    } else if (!headless && !o.Script.empty()) {
        result.Error = "--script runs only with --headless";
    }
    if (!o.NotifyId.empty() && o.RunMode != LaunchOptions::Mode::Notify) {
        result.Error = "--notify shows a reminder and runs alone";
    }
    if ((headless || o.RunMode == LaunchOptions::Mode::Bench) && !sizeGiven) {
        o.Width = 1080;
        o.Height = 1920;
    }
}

}  // namespace

ContentDefaults ContentBeside(const std::filesystem::path& executable, ContentDefaults built) {
    const std::filesystem::path share = executable.parent_path().parent_path() / "share" / "yatzy";
    std::error_code error;
    if (std::filesystem::is_regular_file(share / "assets" / "Localization" / "en-US.json", error)) {
        return {share / "assets", share / "sounds"};
    }
    return built;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const ContentDefaults& defaults, const std::string& assetsEnv,
                                   const std::vector<std::string>& renderers) {
    ParsedCommandLine result;
    LaunchOptions& o = result.Options;
    o.AssetsDir = assetsEnv.empty() ? defaults.AssetsDir : std::filesystem::path(assetsEnv);
    o.SoundsDir = defaults.SoundsDir;
    bool sizeGiven = false;
    AdsGiven ads;
    // Which of two values was meant cannot be known: a repeated option is refused.
    std::set<std::string, std::less<>> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.starts_with("-") && !given.insert(a == "-h" ? "--help" : a).second) {
            result.Error = "option " + (a == "-h" ? std::string("--help") : a) + " is given twice";
            return result;
        }
        if (ReadSwitch(a, o)) {
            continue;
        }
        if (!TakesValue(a)) {
            result.Error = "unknown argument '" + a + "'";
        } else if (i + 1 >= args.size()) {
            result.Error = a + " needs a value";
        } else {
            result.Error = ReadValue(a, args[++i], o, renderers, sizeGiven, ads);
        }
        if (!result.Error.empty()) {
            return result;
        }
    }
    CheckTogether(result, sizeGiven, ads);
    return result;
}

const char* Usage() {
    return "usage: yatzy [--data-dir D] [--seed S] [--now T] [--assets DIR] [--sounds DIR]\n"
           "             [--size WxH]\n"
           "       yatzy --headless --script FILE [--data-dir D] [--seed S] [--now T]\n"
           "             [--screenshots DIR]\n"
           "             [--assets DIR] [--sounds DIR] [--size WxH]\n"
           "       yatzy --bench [--frames N] [--data-dir D]\n"
           "       yatzy --notify ID [--data-dir D]   show a planned reminder and wait\n"
           "  --demo            show the built-in stress scene instead of the game\n"
           "  --ads MODE        house (our own cards; the window's default) or none\n"
           "  --ad-latency S    seconds a house advertisement takes to load (default 1.5)\n"
           "  --ad-failure-rate R  share of house advertisement loads that fail (default 0.1)\n"
           "  --test-ads        a test advertisement is always ready and pays after 1 s\n"
           "  --developer       developer keys: T settles the match at once\n"
           "  --renderer NAME   insist on an SDL render driver (software, opengles2, opengl)\n"
           "  --now T           start the calendar clock at T seconds since 1970 UTC\n"
           "  --open INTENT     open what a reminder announced (intent:spin, ...)\n";
}

}  // namespace Tesk::Sdl
