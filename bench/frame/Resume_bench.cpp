// From the player's Resume to the first drawn frame of the match picked up.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/match/GameController.h"
#include "app/match/MatchKeeper.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/Configs.h"
#include "core/match/SavedMatch.h"
#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "frame/FrameReport.h"
#include "frame/SceneRun.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

// A match against the computer half played, the player's second roll showing with two held.
SavedMatch HalfWay() {
    SavedMatch m;
    m.Mode = Save::PlayMode::Multi;
    m.Variant = YatzyType::Yatzy;
    m.Bet = 500;
    m.OpponentName = "Ada";
    for (ScoreCategory c : CategoriesOf(m.Variant)) {
        if (static_cast<int>(c) <= 8) {
            m.Player.Scores[static_cast<size_t>(c)] = static_cast<int32_t>(c);
            m.Opponent.Scores[static_cast<size_t>(c)] = static_cast<int32_t>(c);
        }
    }
    m.Player.Dice = {6, 6, 3, 2, 6};
    m.Player.Locks = {true, true, false, false, true};
    m.Player.RollsLeft = 1;
    m.Rolled = true;
    m.RollRandom = {1, 2, 3, 4};
    m.DelayRandom = {5, 6, 7, 8};
    return m;
}

struct Resumed {
    Resumed() {
        canvas.SetTargetSurface(surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        tables = Bench::ShippedTables();
        store.PlayerData().TutorialCompleted = true;
        harness = Bench::StartScene(&canvas, router, context, &store, tables.get(), "2_Game",
                                    App::BuildGameScene, false);
        context.UnfinishedMatch = std::make_shared<const SavedMatch>(HalfWay());
    }
    ~Resumed() {
        harness.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }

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
};

void BM_ResumeToFirstFrame(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Resumed>();
        state.ResumeTiming();
        const auto begin = Clock::now();
        App::ResumeUnfinishedMatch(run->context);
        run->harness->LoadScene("2_Game");
        Bench::TimedFrame(*run->harness, run->canvas, run->native);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    Bench::ReportFrames(state, std::move(samples));
}
BENCHMARK(BM_ResumeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// What keeping a step costs the frame in the match scene itself: the state taken from the live
// match, written as text and handed to the writer thread, as each roll, hold and choice does
// (through the same call the lesson's steps make). The writer is let finish between steps,
// outside the timing.
void BM_KeepMatchStepInTheScene(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("yatzy-bench-keep-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Save::FileManager::SetPersistentDataPath(folder);
    auto run = std::make_unique<Resumed>();
    run->store.Load();
    run->store.PlayerData().TutorialCompleted = true;
    run->store.Save();
    run->store.UseWriterThread();
    App::ResumeUnfinishedMatch(run->context);
    run->harness->LoadScene("2_Game");
    run->harness->Step();
    auto* match = run->harness->GetWorld().FindObjectOfType<App::GameController>();
    if (match == nullptr) {
        state.SkipWithError("no match in the scene");
        return;
    }
    for (auto _ : state) {
        match->KeepLessonStep();
        state.PauseTiming();
        run->store.FinishWrites();
        state.ResumeTiming();
    }
    run.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeepMatchStepInTheScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tesk
