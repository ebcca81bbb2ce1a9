#include "backend-sdl/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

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

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args,
                                   const ContentDefaults& defaults, const std::string& assetsEnv,
                                   const std::vector<std::string>& renderers) {
    ParsedCommandLine result;
    LaunchOptions& o = result.Options;
    o.AssetsDir = assetsEnv.empty() ? defaults.AssetsDir : std::filesystem::path(assetsEnv);
    o.SoundsDir = defaults.SoundsDir;
    bool sizeGiven = false;
    // Which of two values was meant cannot be known: a repeated option is refused.
    std::set<std::string, std::less<>> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.starts_with("-") && !given.insert(a == "-h" ? "--help" : a).second) {
            result.Error = "option " + (a == "-h" ? std::string("--help") : a) + " is given twice";
            return result;
        }
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                result.Error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.RunMode = LaunchOptions::Mode::Help;
        } else if (a == "--headless") {
            o.RunMode = LaunchOptions::Mode::Headless;
        } else if (a == "--bench") {
            o.RunMode = LaunchOptions::Mode::Bench;
        } else if (a == "--demo") {
            o.Demo = true;
        } else if (a == "--test-ads") {
            o.TestAds = true;
        } else if (a == "--developer") {
            o.Developer = true;
        } else if (a == "--script" && value(v)) {
            o.Script = v;
        } else if (a == "--data-dir" && value(v)) {
            if (v.empty()) {
                // An empty path would put the save files in whatever folder the game runs in.
                result.Error = "--data-dir needs a folder, not an empty name";
            }
            o.DataDir = v;
        } else if (a == "--assets" && value(v)) {
            o.AssetsDir = v;
        } else if (a == "--sounds" && value(v)) {
            o.SoundsDir = v;
        } else if (a == "--screenshots" && value(v)) {
            o.ScreenshotsDir = v;
        } else if (a == "--renderer" && value(v)) {
            o.RenderDriver = v;
            if (std::find(renderers.begin(), renderers.end(), v) == renderers.end()) {
                std::string known;
                for (const std::string& name : renderers) {
                    known += (known.empty() ? "" : ", ") + name;
                }
                result.Error = "--renderer takes one of " + known + ", not '" + v + "'";
            }
        } else if (a == "--seed" && value(v)) {
            int64_t seed = 0;
            if (!ToInt(v, seed) || seed < 0) {
                result.Error = "--seed takes a non-negative integer, not '" + v + "'";
            }
            o.Seed = static_cast<uint64_t>(seed);
        } else if (a == "--now" && value(v)) {
            double now = 0.0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), now);
            if (ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(now) ||
                now < 0.0) {
                result.Error = "--now takes seconds since 1970 UTC, not '" + v + "'";
            }
            o.Now = now;
        } else if (a == "--size" && value(v)) {
            if (!ParseSize(v, o.Width, o.Height)) {
                result.Error = "--size takes WIDTHxHEIGHT (16 to 8192), not '" + v + "'";
            }
            sizeGiven = true;
        } else if (a == "--frames" && value(v)) {
            int64_t n = 0;
            if (!ToInt(v, n) || n < 10 || n > 100000) {
                result.Error = "--frames takes a count from 10 to 100000, not '" + v + "'";
            }
            o.BenchFrames = static_cast<int>(n);
        } else if (result.Error.empty()) {
            result.Error = "unknown argument '" + a + "'";
        }
        if (!result.Error.empty()) {
            return result;
        }
    }
    const bool headless = o.RunMode == LaunchOptions::Mode::Headless;
    if (headless && o.Script.empty()) {
        result.Error = "--headless needs --script FILE";
    } else if (!headless && !o.Script.empty()) {
        result.Error = "--script runs only with --headless";
    }
    if ((headless || o.RunMode == LaunchOptions::Mode::Bench) && !sizeGiven) {
        o.Width = 1080;
        o.Height = 1920;
    }
    return result;
}

const char* Usage() {
    return "usage: yatzy [--data-dir D] [--seed S] [--now T] [--assets DIR] [--sounds DIR]\n"
           "             [--size WxH]\n"
           "       yatzy --headless --script FILE [--data-dir D] [--seed S] [--now T]\n"
           "             [--screenshots DIR]\n"
           "             [--assets DIR] [--sounds DIR] [--size WxH]\n"
           "       yatzy --bench [--frames N] [--data-dir D]\n"
           "  --demo            show the built-in stress scene instead of the game\n"
           "  --test-ads        a test advertisement is always ready and pays after 1 s\n"
           "  --developer       developer keys: T settles the match at once\n"
           "  --renderer NAME   insist on an SDL render driver (software, opengles2, opengl)\n"
           "  --now T           start the calendar clock at T seconds since 1970 UTC\n";
}

}  // namespace Tesk::Sdl
