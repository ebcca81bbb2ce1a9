// Opening the mini-game hub over a menu scene for each game, one second after the menu came up:
// `OpenMiniGame` shows the hub's frame and the game's view (hidden until then, so its first
// showing wakes it), and the frame that follows draws them. Timed from the call until that frame
// is drawn: headless (the engine's null renderer, what the game's own work costs) and in the SDL
// software renderer at 1080x1920 (rasterising every text and picture of the view once).
// `OpenMiniGameHubAsTheWindow` draws as the window does, its art rastered on a worker and the
// menu's frames a sixtieth of a second apart: timed until the first frame that holds every
// picture of the game.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "app/minigames/MiniGameController.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/Configs.h"
#include "core/prefs/Preferences.h"
#include "core/save/CatalogueOfConfig.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DrawCanvas.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"
#include "frame/SoftwareWindow.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

/// The shipped tables and a new player's records.
struct Records {
    Records() {
        tables = Bench::ShippedTables();
        catalogue = std::make_unique<Save::CatalogueOfConfig>(tables->Dice());
        store = std::make_unique<Save::SaveGame>(prefs, *catalogue);
    }
    std::unique_ptr<Configuration::Configs> tables;
    MemoryPreferences prefs;
    std::unique_ptr<Save::CatalogueOfConfig> catalogue;
    std::unique_ptr<Save::SaveGame> store;
};

/// A fresh run's menu scene over `records`, drawn for a second (`paced`: of real time too),
/// with the hub closed.
struct Menu {
    Menu(Engine::IRenderer* canvas, Records& records, bool paced = false) {
        harness = Bench::StartScene(canvas, router, context, records.store.get(),
                                    records.tables.get(), "1_Menu", App::BuildMenuScene, true);
        harness->LoadScene("1_Menu");
        for (int i = 0; i < 60; ++i) {
            Frame();
            if (paced) {
                std::this_thread::sleep_for(std::chrono::microseconds(16'667));
            }
        }
        hub = harness->Find("Canvas/Popups")->GetComponent<App::MiniGameController>();
    }
    void Frame() {
        harness->Step(1.0f / 60.0f);
        UI::DrawCanvas(harness->GetWorld(), harness->GetEngine().GetRenderer());
    }
    std::unique_ptr<Engine::Harness> harness;
    std::optional<App::SceneRouter> router;
    App::AppContext context;
    App::MiniGameController* hub = nullptr;
};

/// Times opening the hub on game `state.range(0)` and its first frame in fresh menus drawn by
/// `canvas` (none: the engine's null renderer); `present` finishes a frame.
/// `complete`, when given, tells whether the last frame held every picture asked for; frames
/// are then drawn until one does.
template <typename Present>
void OpenHubs(benchmark::State& state, Engine::IRenderer* canvas, Present present,
              const std::function<bool()>& complete = {}) {
    const auto game = static_cast<MiniGameType>(state.range(0));
    Records records;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<Menu>(canvas, records, static_cast<bool>(complete));
        state.ResumeTiming();
        const auto start = Clock::now();
        menu->hub->OpenMiniGame(game);
        menu->Frame();
        while (complete && !complete()) {
            menu->Frame();
        }
        present();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = samples.empty() ? 0.0 : samples.front();
    Bench::ReportFrames(state, std::move(samples));
}

void BM_OpenMiniGameHubHeadless(benchmark::State& state) {
    OpenHubs(state, nullptr, [] {});
}
BENCHMARK(BM_OpenMiniGameHubHeadless)
    ->ArgName("game")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_OpenMiniGameHubSoftwareFrame(benchmark::State& state) {
    Bench::WithSoftwareWindow([&](Sdl::SdlRenderer& canvas, const std::function<void()>& present) {
        OpenHubs(state, &canvas, present);
    });
}
BENCHMARK(BM_OpenMiniGameHubSoftwareFrame)
    ->ArgName("game")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_OpenMiniGameHubAsTheWindow(benchmark::State& state) {
    Bench::WithSoftwareWindow([&](Sdl::SdlRenderer& canvas, const std::function<void()>& present) {
        canvas.SetAsyncArt(true);
        OpenHubs(state, &canvas, present, [&canvas] { return canvas.PendingArt() == 0; });
    });
}
BENCHMARK(BM_OpenMiniGameHubAsTheWindow)
    ->ArgName("game")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace Tesk
