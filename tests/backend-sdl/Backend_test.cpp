// The SDL-free pieces of the front end: command line, letterbox, keys, SVG sizing, manifest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend-sdl/CommandLine.h"
#include "backend-sdl/KeyNames.h"
#include "backend-sdl/Letterbox.h"
#include "backend-sdl/Platform.h"
#include "backend-sdl/SdlAudio.h"
#include "backend-sdl/SpriteCache.h"
#include "core/support/TempDir.h"

namespace Tesk::Sdl {
namespace {

const ContentDefaults kDefaults{"/src/assets", "/build/assets/sounds"};
const std::vector<std::string> kRenderers{"opengl", "software"};

TEST(SdlCommandLine, HeadlessRunTakesItsOptions) {
    const ParsedCommandLine p =
        ParseCommandLine({"--headless", "--script", "s.txt", "--data-dir", "/tmp/d", "--seed", "7",
                          "--screenshots", "shots", "--now", "1767225600.5"},
                         kDefaults, "", kRenderers);
    ASSERT_TRUE(p.Error.empty()) << p.Error;
    EXPECT_EQ(p.Options.RunMode, LaunchOptions::Mode::Headless);
    EXPECT_EQ(p.Options.Script, "s.txt");
    EXPECT_EQ(*p.Options.DataDir, "/tmp/d");
    EXPECT_EQ(*p.Options.Seed, 7u);
    EXPECT_EQ(p.Options.ScreenshotsDir, "shots");
    EXPECT_DOUBLE_EQ(*p.Options.Now, 1767225600.5);
    EXPECT_EQ(p.Options.AssetsDir, "/src/assets");
    EXPECT_EQ(p.Options.Width, 1080);  // headless frames are the reference canvas
    EXPECT_FALSE(p.Options.TestAds);
    EXPECT_FALSE(p.Options.Developer);
    const ParsedCommandLine testing =
        ParseCommandLine({"--test-ads", "--developer"}, kDefaults, "", kRenderers);
    EXPECT_TRUE(testing.Options.TestAds);
    EXPECT_TRUE(testing.Options.Developer);
}

TEST(SdlCommandLine, AReminderIsShownByItsIdAndOpensTheGameWithItsIntent) {
    const ParsedCommandLine notify =
        ParseCommandLine({"--notify", "spin.1.0", "--data-dir", "/d"}, kDefaults, "", kRenderers);
    ASSERT_TRUE(notify.Error.empty()) << notify.Error;
    EXPECT_EQ(notify.Options.RunMode, LaunchOptions::Mode::Notify);
    EXPECT_EQ(notify.Options.NotifyId, "spin.1.0");
    const ParsedCommandLine open =
        ParseCommandLine({"--open", "intent:spin"}, kDefaults, "", kRenderers);
    EXPECT_EQ(open.Options.RunMode, LaunchOptions::Mode::Window);
    EXPECT_EQ(open.Options.OpenIntent, "intent:spin");
}

TEST(SdlCommandLine, HouseAdsPlayInTheWindowAndInScriptsOnlyWhenAskedFor) {
    const struct {
        std::vector<std::string> Args;
        bool House;
        double Latency;
        double FailureRate;
    } cases[] = {
        {{}, true, 1.5, 0.1},
        {{"--ads", "none"}, false, 1.5, 0.1},
        {{"--headless", "--script", "s"}, false, 1.5, 0.1},
        {{"--bench"}, false, 1.5, 0.1},
        {{"--headless", "--script", "s", "--ads", "house"}, true, 1.5, 0.1},
        {{"--headless", "--script", "s", "--ad-latency", "0", "--ad-failure-rate", "0"},
         true,
         0.0,
         0.0},
        {{"--ad-failure-rate", "1"}, true, 1.5, 1.0},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine p = ParseCommandLine(c.Args, kDefaults, "", kRenderers);
        ASSERT_TRUE(p.Error.empty()) << p.Error;
        EXPECT_EQ(p.Options.HouseAds, c.House) << testing::PrintToString(c.Args);
        EXPECT_DOUBLE_EQ(p.Options.AdLatency, c.Latency);
        EXPECT_DOUBLE_EQ(p.Options.AdFailureRate, c.FailureRate);
    }
}

TEST(SdlCommandLine, AssetsComeFromTheFlagThenTheEnvironmentThenTheDefault) {
    EXPECT_EQ(ParseCommandLine({}, kDefaults, "", kRenderers).Options.AssetsDir, "/src/assets");
    EXPECT_EQ(ParseCommandLine({}, kDefaults, "/env", kRenderers).Options.AssetsDir, "/env");
    EXPECT_EQ(
        ParseCommandLine({"--assets", "/flag"}, kDefaults, "/env", kRenderers).Options.AssetsDir,
        "/flag");
    EXPECT_EQ(ParseCommandLine({}, kDefaults, "", kRenderers).Options.Width, 540);
}

TEST(SdlCommandLine, AnInstalledGameReadsTheContentInstalledBesideIt) {
    Testing::TempDir prefix;
    const std::filesystem::path exe = prefix.Path / "bin" / "yatzy";
    // No tables beside it (a build tree, or a half-removed install): the built-in trees.
    EXPECT_EQ(ContentBeside(exe, kDefaults).AssetsDir, "/src/assets");
    std::filesystem::create_directories(prefix.Path / "share/yatzy/assets/Localization");
    EXPECT_EQ(ContentBeside(exe, kDefaults).AssetsDir, "/src/assets") << "a folder is not content";
    std::ofstream(prefix.Path / "share/yatzy/assets/Localization/en-US.json") << "{}";
    const ContentDefaults installed = ContentBeside(exe, kDefaults);
    EXPECT_EQ(installed.AssetsDir, prefix.Path / "share/yatzy/assets");
    EXPECT_EQ(installed.SoundsDir, prefix.Path / "share/yatzy/sounds");
}

TEST(SdlCommandLine, RefusesWrongArguments) {
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"--seed"},
        {"--seed", "-3"},
        {"--seed", "x"},
        {"--headless"},
        {"--script", "a"},
        {"--size", "100"},
        {"--size", "5x5"},
        {"--frames", "1"},
        {"--now", "-1"},
        {"--now", "soon"},
        {"--now", "inf"},
        // An empty data folder would be the working folder; a renderer SDL lacks would only
        // fail once the window opens.
        {"--data-dir", ""},
        {"--renderer", "vulkan"},
        {"--renderer", ""},
        // Which of two values was meant is anyone's guess.
        {"--data-dir", "/a", "--data-dir", "/b"},
        {"--demo", "--demo"},
        {"--help", "-h"},
        {"--notify"},
        {"--notify", "spin.0.0", "--bench"},
        {"--headless", "--script", "a", "--notify", "spin.0.0"},
        {"--ads", "some"},
        {"--ad-latency", "-1"},
        {"--ad-latency", "61"},
        {"--ad-failure-rate", "1.5"},
        {"--ad-failure-rate", "nan"},
        // No ads, yet told how they load.
        {"--ads", "none", "--ad-latency", "1"},
        {"--ads", "none", "--test-ads"},
    };
    for (const auto& args : bad) {
        EXPECT_FALSE(ParseCommandLine(args, kDefaults, "", kRenderers).Error.empty()) << args[0];
    }
    EXPECT_EQ(ParseCommandLine({"--renderer", "vulkan"}, kDefaults, "", kRenderers).Error,
              "--renderer takes one of opengl, software, not 'vulkan'");
    EXPECT_EQ(
        ParseCommandLine({"--seed", "1", "--now", "5", "--seed", "1"}, kDefaults, "", kRenderers)
            .Error,
        "option --seed is given twice");
    EXPECT_EQ(ParseCommandLine({"--renderer", "software"}, kDefaults, "", kRenderers)
                  .Options.RenderDriver,
              "software");
}

TEST(SdlPlatform, SoftwareRasterisersAreKnownByTheirGlRenderer) {
    const struct {
        const char* name;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSoftwareRasteriser(c.name), c.cpu) << c.name;
    }
    // Only Mesa's are known to keep the back buffer across a swap.
    EXPECT_TRUE(SwapsByCopying("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(SwapsByCopying("Mesa X11 swrast"));
    EXPECT_FALSE(SwapsByCopying("Google SwiftShader"));
    EXPECT_FALSE(SwapsByCopying("NVIDIA GeForce RTX 3060/PCIe/SSE2"));
}

// SDL's software renderer, asked for or chosen for a headless run, draws into the window's
// own framebuffer, never through a GL texture.
TEST(SdlPlatform, SoftwareRendererGetsThePlainFramebufferHoweverItIsChosen) {
    const struct {
        bool headless;
        const char* driver;
        bool plain;
    } cases[] = {
        {false, "software", true},
        {true, "", true},
        {true, "software", true},
        {false, "", false},  // the window's automatic choice decides once it sees the GL
        {false, "opengl", false},
        {false, "opengles2", false},
    };
    for (const auto& c : cases) {
        WindowOptions options;
        options.Headless = c.headless;
        options.RenderDriver = c.driver;
        const RendererPlan plan = PlanRenderer(options);
        EXPECT_EQ(plan.PlainFramebuffer, c.plain) << c.driver << (c.headless ? " headless" : "");
        EXPECT_EQ(plan.Driver, c.driver);
    }
}

TEST(SdlLetterbox, FitsTheCanvasWithBarsAndMapsBothWays) {
    // A wide window: bars left and right; a tall one: bars above and below.
    const Letterbox wide = Letterbox::Fit({1080, 1920}, 1000, 960);
    EXPECT_FLOAT_EQ(wide.Scale, 0.5f);
    EXPECT_EQ(wide.Offset, Vec2(230.0f, 0.0f));
    const Letterbox tall = Letterbox::Fit({1080, 1920}, 540, 1200);
    EXPECT_EQ(tall.Offset, Vec2(0.0f, 120.0f));
    // Canvas y runs up, screen y down: the canvas origin is the bottom-left screen corner.
    EXPECT_EQ(tall.ToScreen(Vec2(0.0f)), Vec2(0.0f, 1080.0f));
    EXPECT_EQ(tall.ToCanvas(tall.ToScreen({100.0f, 300.0f})), Vec2(100.0f, 300.0f));
    const PixelRect r = tall.ToScreen(Engine::Rect{{0.0f, 1820.0f}, {200.0f, 100.0f}});
    EXPECT_FLOAT_EQ(r.Y, 120.0f);  // the top edge of the canvas
    EXPECT_FLOAT_EQ(r.H, 50.0f);
    EXPECT_FLOAT_EQ(tall.ToCanvas({10.0f, 50.0f}).y, 2060.0f);  // in the top bar
}

TEST(SdlKeys, NamesAndCharactersMapToEngineKeys) {
    using Engine::KeyCode;
    EXPECT_EQ(KeyFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("AC_Back"), KeyCode::Escape);
    EXPECT_EQ(KeyFromName("F12"), KeyCode::F12);
    EXPECT_EQ(KeyFromName("Alpha7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyFromName("q"), KeyCode::Q);
    EXPECT_EQ(KeyFromName("F13"), std::nullopt);
    EXPECT_EQ(KeyForCharacter('Z'), KeyCode::Z);
    EXPECT_EQ(KeyForCharacter('0'), KeyCode::Alpha0);
    EXPECT_EQ(KeyForCharacter('-'), std::nullopt);
}

TEST(SdlSprites, SizedSvgStretchesToTheDrawnPixels) {
    const std::string sized = SizedSvg(
        "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64px\" "
        "height=\"32\"><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"/>"
        "<rect width=\"64\" height=\"32\"/></svg>",
        200, 50);
    EXPECT_NE(sized.find("width=\"200\" height=\"50\" preserveAspectRatio=\"none\""),
              std::string::npos);
    EXPECT_NE(sized.find("viewBox=\"0 0 64 32\""), std::string::npos);
    EXPECT_EQ(sized.find("64px"), std::string::npos);
    EXPECT_NE(sized.find("y2=\"100%\""), std::string::npos);
    EXPECT_NE(sized.find("<rect width=\"64\""), std::string::npos);  // children untouched
    EXPECT_TRUE(SizedSvg("<html/>", 10, 10).empty());
}

TEST(SdlAudioManifest, ListsBecomeNumberedClips) {
    std::map<std::string, std::string> clips;
    ASSERT_TRUE(
        ParseSoundManifest(R"({"_popUp": "pop_up.wav", "_diceClips": ["a.wav", "b.wav"]})", clips));
    EXPECT_EQ(clips.at("_popUp"), "pop_up.wav");
    EXPECT_EQ(clips.at("_diceClips/1"), "b.wav");
    EXPECT_EQ(clips.size(), 3u);
    for (const char* bad : {"[]", "{\"a\": 3}", "{\"a\": [1]}", "not json"}) {
        EXPECT_FALSE(ParseSoundManifest(bad, clips)) << bad;
    }
}

}  // namespace
}  // namespace Tesk::Sdl
