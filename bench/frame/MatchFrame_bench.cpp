// A 1080x1920 frame of the whole match scene (table, HUD, both cups) in the software
// renderer with partial redraw, as the game draws it on a phone without a GPU.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/match/CoachTables.h"
#include "app/match/GameController.h"
#include "app/scenes/Scenes.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/optimal/OptimalPlay.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

/// The game scene of a match against the computer, its two cups made to roll without end.
struct MatchScene {
    explicit MatchScene(bool coach = false) {
        canvas.SetTargetSurface(surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        tables = Bench::ShippedTables();
        store.PlayerData().TutorialCompleted = true;
        store.GameData().PlayModeType = Save::PlayMode::Multi;
        harness = Bench::StartScene(&canvas, router, context, &store, tables.get(), "2_Game",
                                    App::BuildGameScene, false);
        if (coach) {
            // The table as a match finds it once it has arrived: solved here, before timing.
            prefs.SetInt(App::CoachTables::kPreference, 1);
            auto& coachTables = harness->GetWorld()
                                    .CreateObject("CoachTables")
                                    .AddComponent<App::CoachTables>(std::filesystem::path());
            coachTables.Provide(YatzyType::Yahtzee,
                                std::make_shared<const OptimalTable>(
                                    OptimalTable::Solve(YatzyType::Yahtzee, OptimalRules::Game)));
            context.Coach = &coachTables;
        }
        harness->LoadScene("2_Game");
        for (int i = 0; i < 5; ++i) {
            Frame();
        }
        controller = harness->GetWorld().FindObjectsOfType<App::GameController>(false).front();
    }
    ~MatchScene() {
        harness.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }

    /// The player's cup (and the opponent's too, which the match never shows at the same
    /// time) rolling, a new roll as each ends, two of the player's dice held.
    void KeepRolling(bool both) {
        std::vector<DiceCup*> cups{&controller->PlayerCup};
        if (both) {
            if (Engine::GameObject* cup = harness->Find("Canvas/OpponentDice/OpponentCup")) {
                cup->SetActive(true);
            }
            cups.push_back(&controller->OpponentCup);
        }
        for (DiceCup* cup : cups) {
            cup->SetDieUIActive(true);
            cup->OnRollEnded = [this, cup] { cup->Roll(NextValues()); };
            cup->Roll(NextValues());
        }
        controller->PlayerCup.OnDiceUIClicked(1);
        controller->PlayerCup.OnDiceUIClicked(3);
    }
    std::array<int32_t, 5> NextValues() { return Bench::CycleValues(next); }
    double Frame() { return Bench::TimedFrame(*harness, canvas, native); }

    struct OneSkin : Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
    };

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    Sdl::SdlRenderer canvas{*native, YATZY_SOURCE_ASSETS_DIR};
    std::unique_ptr<Configuration::Configs> tables;
    MemoryPreferences prefs;
    OneSkin catalogue;
    Save::SaveGame store{prefs, catalogue};
    std::unique_ptr<Engine::Harness> harness;
    std::optional<App::SceneRouter> router;
    App::AppContext context;
    App::GameController* controller = nullptr;
    int32_t next = 0;
};

void MatchSceneRolling(benchmark::State& state, bool both, bool coach = false) {
    MatchScene scene(coach);
    scene.KeepRolling(both);
    for (int i = 0; i < 30; ++i) {
        scene.Frame();
    }
    std::vector<double> samples;
    int64_t pixels = 0;
    int frame = 0;
    for (auto _ : state) {
        // With the coach, a hold judged and its badge shown every two seconds.
        if (coach && frame++ % 120 == 0) {
            App::MatchChoice hold;
            hold.Sheet = scene.controller->PlayerSheet.get();
            hold.Dice = {1, 3, 3, 5, 6};
            hold.RollsLeft = 2;
            hold.Hold = 0b00001;
            App::GameController::OnChoice().Emit(hold);
        }
        samples.push_back(scene.Frame());
        pixels += scene.canvas.LastDrawnPixels();
    }
    // How much of the screen a frame draws again (1 is all of it).
    state.counters["drawn"] =
        static_cast<double>(pixels) / (static_cast<double>(samples.size()) * 1080.0 * 1920.0);
    Bench::ReportFrames(state, std::move(samples));
}
void BM_MatchSceneBothCupsRolling(benchmark::State& state) {
    MatchSceneRolling(state, true);
}
BENCHMARK(BM_MatchSceneBothCupsRolling)->Unit(benchmark::kMillisecond)->Iterations(600);
void BM_MatchScenePlayerRolling(benchmark::State& state) {
    MatchSceneRolling(state, false);
}
BENCHMARK(BM_MatchScenePlayerRolling)->Unit(benchmark::kMillisecond)->Iterations(600);
// The same frames with the coach on: set beside the one above, no slower.
void BM_MatchScenePlayerRollingCoach(benchmark::State& state) {
    MatchSceneRolling(state, false, true);
}
BENCHMARK(BM_MatchScenePlayerRollingCoach)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_MatchSceneStill(benchmark::State& state) {
    MatchScene scene;
    for (int i = 0; i < 120; ++i) {
        scene.Frame();  // the player's turn waits for the first roll: nothing moves
    }
    Bench::TimeFrames(state, [&scene] { return scene.Frame(); });
}
BENCHMARK(BM_MatchSceneStill)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace Tesk
