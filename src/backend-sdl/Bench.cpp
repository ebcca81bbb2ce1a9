// `yatzy --bench`: the figures of the front end, measured in the offscreen software renderer.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "backend-sdl/DemoScene.h"
#include "backend-sdl/Game.h"
#include "engine/harness/Harness.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Sdl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSplashScene = "0_SplashScreen";
constexpr const char* kMenuScene = "1_Menu";
constexpr const char* kProfilePanel = "Canvas/Screen/ProfileSlot/ProfilePanel";
constexpr const char* kAvatarCarousel = "Canvas/Popups/ProfilePopup/Panel/Avatars";

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double FrameMs(Platform& platform, Engine::Engine& engine) {
    const auto start = Clock::now();
    platform.Pump(engine.GetInput(), {});
    engine.Step(1.0f / 60.0f);
    platform.Draw(engine.GetWorld());
    platform.Present();
    return Milliseconds(Clock::now() - start);
}

void Report(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("%-34s not measured\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    const size_t p95 = std::min(samples.size() - 1, samples.size() * 95 / 100);
    std::printf("%-34s mean %6.2f ms  p95 %6.2f ms  max %6.2f ms  (%zu frames)\n", what, mean,
                samples[p95], samples.back(), samples.size());
}

// A scratch cover repainted whole each time: the update call is what the frame pays.
std::vector<double> TextureUpdates(SdlRenderer& renderer, size_t count) {
    constexpr int kSide = 512;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSide * kSide) * 4, 200);
    const Engine::TextureId texture = renderer.CreateTexture(kSide, kSide, pixels);
    std::vector<double> samples;
    for (size_t i = 0; i < count && texture != 0; ++i) {
        pixels[i * 4 % pixels.size()] = static_cast<uint8_t>(i);
        const auto start = Clock::now();
        renderer.UpdateTexture(texture, {0, 0, kSide, kSide}, pixels);
        samples.push_back(Milliseconds(Clock::now() - start));
    }
    renderer.ReleaseTexture(texture);
    return samples;
}

struct MenuFigures {
    /// From the request to load the menu to the end of its first drawn frame.
    double FirstFrame = -1.0;
    /// The same to the first frame whose art has all arrived.
    double CompleteFrame = -1.0;
    /// Frames while a finger drags the profile's avatar carousel back and forth.
    std::vector<double> Drag;
};

// The menu as the player meets it: its start, then the profile popup's carousel under a
// finger that sweeps two avatars either way at a brisk pace, so every frame moves it.
MenuFigures MeasureMenu(Platform& platform, Engine::Engine& engine, size_t frames) {
    MenuFigures figures;
    Engine::World& world = engine.GetWorld();
    if (!world.HasScene(kMenuScene)) {
        return figures;
    }
    const auto start = Clock::now();
    world.LoadScene(kMenuScene);
    FrameMs(platform, engine);
    figures.FirstFrame = Milliseconds(Clock::now() - start);
    while (platform.Renderer().PendingArt() > 0) {
        FrameMs(platform, engine);
    }
    figures.CompleteFrame = Milliseconds(Clock::now() - start);

    Engine::Harness harness(engine);
    if (!harness.Press(kProfilePanel)) {
        return figures;
    }
    for (int i = 0; i < 30 || platform.Renderer().PendingArt() > 0; ++i) {
        FrameMs(platform, engine);  // the popup's entrance and its avatars' art
    }
    Engine::GameObject* carousel = world.Find(kAvatarCarousel);
    const auto* rect = carousel != nullptr ? carousel->GetComponent<UI::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return figures;
    }
    const Engine::Vec2 centre = rect->CanvasRect().Center();
    Engine::Input& input = engine.GetInput();
    constexpr int32_t kFinger = 91;
    input.FeedTouch(kFinger, Engine::TouchPhase::Began, centre);
    FrameMs(platform, engine);
    for (size_t i = 0; i < frames; ++i) {
        const float x = 540.0f * std::sin(static_cast<float>(i) * 0.08f);
        input.FeedTouch(kFinger, Engine::TouchPhase::Moved, centre + Engine::Vec2(x, 0.0f));
        figures.Drag.push_back(FrameMs(platform, engine));
    }
    input.FeedTouch(kFinger, Engine::TouchPhase::Ended, centre);
    FrameMs(platform, engine);
    if (world.ActiveScene().Name() != kMenuScene) {
        figures.Drag.clear();  // something else took over the screen
    }
    return figures;
}

// The splash scene, reloaded whenever it hands over, so every sample is a splash frame.
std::vector<double> MeasureSplash(Platform& platform, Engine::Engine& engine, size_t frames) {
    Engine::World& world = engine.GetWorld();
    std::vector<double> splash;
    const bool hasSplash = world.HasScene(kSplashScene);
    while (hasSplash && splash.size() < frames) {
        if (world.ActiveScene().Name() != kSplashScene) {
            world.LoadScene(kSplashScene);
            FrameMs(platform, engine);
            continue;
        }
        splash.push_back(FrameMs(platform, engine));
    }
    return splash;
}

struct StressFigures {
    std::vector<double> Moving;
    /// Of the moving frames, those drawn whole.
    int WholeFrames = 0;
    std::vector<double> Still;
    std::vector<double> Cover;
    std::vector<double> NoDice;
    std::vector<double> TilesOnly;
};

// The stress scene moving, still, under texture updates, then without its dice and without
// its labels: where the time goes.
StressFigures MeasureStress(Platform& platform, Engine::Engine& engine, size_t frames) {
    Engine::World& world = engine.GetWorld();
    if (!world.HasScene(kStressScene)) {
        BootStress(engine, platform);
    } else {
        world.LoadScene(kStressScene);
    }
    for (int i = 0; i < 10; ++i) {
        FrameMs(platform, engine);  // warm the caches: first frames rasterise every label
    }
    std::vector<int> wholeFrames;
    auto measure = [&] {
        std::vector<double> samples;
        int whole = 0;
        while (samples.size() < frames) {
            samples.push_back(FrameMs(platform, engine));
            const Letterbox& box = platform.Renderer().Box();
            whole +=
                platform.Renderer().LastDrawnPixels() >=
                static_cast<int64_t>(box.Canvas.x * box.Scale * box.Canvas.y * box.Scale * 0.99f);
        }
        wholeFrames.push_back(whole);
        return samples;
    };
    StressFigures figures;
    figures.Moving = measure();
    // Nothing moves: the walk, the list and the comparison are all a frame costs.
    SetStressMotion(world, false);
    for (int i = 0; i < 3; ++i) {
        FrameMs(platform, engine);
    }
    figures.Still = measure();
    SetStressMotion(world, true);
    figures.Cover = TextureUpdates(platform.Renderer(), frames);
    if (Engine::GameObject* dice = world.Find("Canvas/Dice")) {
        dice->SetActive(false);
    }
    figures.NoDice = measure();
    for (int i = 0; world.Find("Canvas/Tile" + std::to_string(i)) != nullptr; ++i) {
        world.Find("Canvas/Tile" + std::to_string(i) + "/Label")->SetActive(false);
    }
    for (int i = 0; i < 10; ++i) {
        FrameMs(platform, engine);
    }
    figures.TilesOnly = measure();
    figures.WholeFrames = wholeFrames.front();
    return figures;
}

}  // namespace

int RunBench(const LaunchOptions& options, const GameHooks& /*hooks*/, Platform& platform,
             Engine::Engine& engine, const std::filesystem::path& /*dataDir*/,
             Clock::time_point started) {
    // The boot already ran; start-up ends with the first frame whose art has all arrived,
    // as the window draws it.
    platform.Renderer().SetAsyncArt(true);
    FrameMs(platform, engine);
    while (platform.Renderer().PendingArt() > 0) {
        FrameMs(platform, engine);
    }
    const double startup = Milliseconds(Clock::now() - started);
    const auto frames = static_cast<size_t>(options.BenchFrames);
    const bool hasSplash = engine.GetWorld().HasScene(kSplashScene);
    const std::vector<double> splash = MeasureSplash(platform, engine, frames);
    const MenuFigures menu = MeasureMenu(platform, engine, frames);
    const StressFigures stress = MeasureStress(platform, engine, frames);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const Letterbox box = platform.Renderer().Box();
    std::printf("renderer %s, output %.0fx%.0f\n", platform.RendererName().c_str(),
                box.Canvas.x * box.Scale, box.Canvas.y * box.Scale);
    std::printf("%-34s %6.1f ms\n", "start to first complete frame", startup);
    Report(hasSplash ? "splash scene frame" : "splash scene frame (no app)", splash);
    if (menu.FirstFrame >= 0.0) {
        std::printf("%-34s %6.1f ms\n", "menu start to first frame", menu.FirstFrame);
        std::printf("%-34s %6.1f ms\n", "menu start to first complete frame", menu.CompleteFrame);
    } else {
        std::printf("%-34s not measured\n", "menu start to first frame");
    }
    Report("avatar carousel drag frame", menu.Drag);
    Report("stress scene frame", stress.Moving);
    std::printf("%-34s %d of %zu\n", "  frames drawn whole", stress.WholeFrames, frames);
    Report("still frame (nothing changes)", stress.Still);
    Report("texture update, 512x512 region", stress.Cover);
    Report("  without the dice", stress.NoDice);
    Report("  without the dice and labels", stress.TilesOnly);
    std::printf("%-34s %6.1f MB\n", "peak memory (ru_maxrss)",
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}

}  // namespace Tesk::Sdl
