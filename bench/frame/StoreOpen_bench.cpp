// Opening the dice store for the first time in a menu scene, with every skin of the shipped
// catalogue shown (an ad is ready), one second after the menu came up (the skins' textures
// are painted in the menu's first frames): `OpenDiceStore` builds the entries, and the frame
// that follows draws the store. Timed from the call until that frame is drawn: headless (the
// engine's null renderer, what the game's own work costs) and in the SDL software renderer at
// 1080x1920 (rasterising every text and picture of the store once, and blending the whole
// screen as the popup fades in). `OpenDiceStoreOnTheMenusFirstFrame` opens it as soon as the
// menu shows, the splash's two seconds after start-up (the skins' textures are being made
// meanwhile), with the shipped catalogue and with one of 128 skins.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppContext.h"
#include "app/menu/DiceStore.h"
#include "app/menu/References.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/prefs/Preferences.h"
#include "core/save/CatalogueOfConfig.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/DrawCanvas.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"
#include "frame/SoftwareWindow.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

/// The shipped tables and a player at level 8 with gold for the cheaper skins; with `skins`
/// above the shipped count, the catalogue grows to that many with copies under new ids.
struct Records {
    explicit Records(size_t skins = 0) {
        tables = Bench::ShippedTables();
        std::vector<Configuration::MarketDice>& market = tables->Dice().MarketDices;
        const size_t shipped = market.size();
        int32_t next = 0;
        for (const Configuration::MarketDice& dice : market) {
            next = std::max(next, dice.DiceId + 1);
        }
        while (market.size() < skins) {
            Configuration::MarketDice copy = market[market.size() % shipped];
            copy.DiceId = next++;
            copy.Name += " " + std::to_string(copy.DiceId);
            market.push_back(std::move(copy));
        }
        catalogue = std::make_unique<Save::CatalogueOfConfig>(tables->Dice());
        store = std::make_unique<Save::SaveGame>(prefs, *catalogue);
        Save::DiceData dice;
        for (const auto& entry : catalogue->SortById()) {
            dice.DiceSaveData.push_back(
                {entry.DiceId, entry.DiceId == 0, entry.DiceId == 0, entry.IsUnlockableAds});
        }
        store->SetDiceData(std::move(dice));
        store->PlayerData().Level = 8;
        store->PlayerData().Gold = InfNumber(100000);
    }
    std::unique_ptr<Configuration::Configs> tables;
    MemoryPreferences prefs;
    std::unique_ptr<Save::CatalogueOfConfig> catalogue;
    std::unique_ptr<Save::SaveGame> store;
};

/// A fresh run's menu scene over `records`, drawn `frames` times (the first at least), with
/// the store not yet opened. With `splash`, the menu comes up as the splash hands over: the
/// run-long objects are made, then frames pass at 60 a second until the skins' textures are
/// all made or the splash's two seconds are over, whichever comes first.
struct Menu {
    Menu(Engine::IRenderer* canvas, Records& records, int frames = 60, bool splash = false) {
        harness = Bench::StartScene(canvas, router, context, records.store.get(),
                                    records.tables.get(), "1_Menu", App::BuildMenuScene, true);
        if (splash) {
            const auto handover = Clock::now() + std::chrono::seconds(2);
            harness->Step(1.0f / 60.0f);
            const App::DiceTextureController* textures = App::DiceTextureController::Instance();
            while (textures != nullptr && !textures->AllMade() && Clock::now() < handover) {
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
                harness->Step(1.0f / 60.0f);
            }
        }
        harness->LoadScene("1_Menu");
        for (int i = 0; i < std::max(frames, 1); ++i) {
            Frame();
        }
        store = harness->Find("References")->GetComponent<App::References>()->_diceStore;
    }
    void Frame() {
        harness->Step(1.0f / 60.0f);
        UI::DrawCanvas(harness->GetWorld(), harness->GetEngine().GetRenderer());
    }
    std::unique_ptr<Engine::Harness> harness;
    std::optional<App::SceneRouter> router;
    App::AppContext context;
    App::DiceStore* store = nullptr;
};

void Report(benchmark::State& state, std::vector<double> samples, double opening) {
    const double frames = static_cast<double>(samples.size());
    // The run's first opening draws every text and picture of the store for the first time;
    // later ones find the renderer's caches warm.
    state.counters["first_ms"] = samples.empty() ? 0.0 : samples.front();
    Bench::ReportFrames(state, std::move(samples));
    // The call itself (building the entries); the rest is the frame.
    state.counters["open_call_ms"] = frames > 0.0 ? opening / frames : 0.0;
}

/// Times opening the store and its first frame in fresh menus drawn by `canvas` (none: the
/// engine's null renderer); `present` finishes a frame.
template <typename Present>
void OpenStores(benchmark::State& state, Engine::IRenderer* canvas, Present present,
                size_t skins = 0, bool atOnce = false) {
    Records records(skins);
    std::vector<double> samples;
    double opening = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = atOnce ? std::make_unique<Menu>(canvas, records, 1, true)
                           : std::make_unique<Menu>(canvas, records);
        state.ResumeTiming();
        const auto start = Clock::now();
        menu->store->OpenDiceStore();
        const auto opened = Clock::now();
        menu->Frame();
        present();
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        opening += std::chrono::duration<double, std::milli>(opened - start).count();
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
    Report(state, std::move(samples), opening);
}

void BM_OpenDiceStoreHeadless(benchmark::State& state) {
    OpenStores(state, nullptr, [] {});
}
BENCHMARK(BM_OpenDiceStoreHeadless)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_OpenDiceStoreSoftwareFrame(benchmark::State& state) {
    Bench::WithSoftwareWindow([&](Sdl::SdlRenderer& canvas, const std::function<void()>& present) {
        OpenStores(state, &canvas, present);
    });
}
BENCHMARK(BM_OpenDiceStoreSoftwareFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Argument: the skins in the catalogue (16: the shipped ones).
void BM_OpenDiceStoreOnTheMenusFirstFrame(benchmark::State& state) {
    Bench::WithSoftwareWindow([&](Sdl::SdlRenderer& canvas, const std::function<void()>& present) {
        OpenStores(state, &canvas, present, static_cast<size_t>(state.range(0)), true);
    });
}
BENCHMARK(BM_OpenDiceStoreOnTheMenusFirstFrame)
    ->Arg(16)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace Tesk
