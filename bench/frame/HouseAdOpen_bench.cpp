// A rewarded advertisement shown over a menu scene, one second after the menu came up (the test
// advertisement, loaded by then): `ShowRewarded` puts the house card up, and the frame that
// follows draws it. Timed from the call until that frame is drawn, and then a frame of its
// countdown: headless (the engine's null renderer, what the game's own work costs) and in the SDL
// software renderer at 1080x1920 (rasterising the card's texts and pictures once).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/Configs.h"
#include "core/prefs/Preferences.h"
#include "core/save/CatalogueOfConfig.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/ui/DrawCanvas.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"
#include "frame/SoftwareWindow.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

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

/// A fresh run's menu scene over `records`, drawn for a second, an advertisement ready.
struct Menu {
    Menu(Engine::IRenderer* canvas, Records& records) {
        harness = Bench::StartScene(canvas, router, context, records.store.get(),
                                    records.tables.get(), "1_Menu", App::BuildMenuScene, true);
        harness->LoadScene("1_Menu");
        for (int i = 0; i < 60; ++i) {
            Frame();
        }
    }
    void Frame() {
        harness->Step(1.0f / 60.0f);
        UI::DrawCanvas(harness->GetWorld(), harness->GetEngine().GetRenderer());
    }
    std::unique_ptr<Engine::Harness> harness;
    std::optional<App::SceneRouter> router;
    App::AppContext context;
};

/// Times showing the card and its first frame (`state.range(0)` 0), or a frame of its
/// countdown a quarter of a second later (1), in fresh menus drawn by `canvas`.
template <typename Present>
void ShowCards(benchmark::State& state, Engine::IRenderer* canvas, Present present) {
    const bool countdown = state.range(0) == 1;
    Records records;
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<Menu>(canvas, records);
        App::AdsController* ads = App::AdsController::Instance();
        if (countdown) {
            ads->ShowRewarded([] {});
            for (int i = 0; i < 15; ++i) {
                menu->Frame();
                present();
            }
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        if (!countdown) {
            ads->ShowRewarded([] {});
        }
        menu->Frame();
        present();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    Bench::ReportFrames(state, std::move(samples));
}

void BM_ShowHouseAdHeadless(benchmark::State& state) {
    ShowCards(state, nullptr, [] {});
}
BENCHMARK(BM_ShowHouseAdHeadless)
    ->ArgName("countdown")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_ShowHouseAdSoftwareFrame(benchmark::State& state) {
    Bench::WithSoftwareWindow([&](Sdl::SdlRenderer& canvas, const std::function<void()>& present) {
        ShowCards(state, &canvas, present);
    });
}
BENCHMARK(BM_ShowHouseAdSoftwareFrame)
    ->ArgName("countdown")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace Tesk
