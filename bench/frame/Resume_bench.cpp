// From the player's Resume to the first drawn frame of the match picked up.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/match/MatchKeeper.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/Configs.h"
#include "core/match/SavedMatch.h"
#include "core/prefs/Preferences.h"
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

}  // namespace
}  // namespace Tesk
