// A 1080x1920 frame of the match's two cups in the software renderer, as `yatzy --bench`
// draws: the engine's step, the walk and the renderer's work, per frame, with its p95.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "app/match/CupView.h"
#include "app/shell/DiceTextureController.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/dice/DiceCup.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/FrameReport.h"

namespace Tesk {
namespace {

using Clock = std::chrono::steady_clock;

class CupDriver : public Engine::Component {
public:
    explicit CupDriver(DiceCup& cup) : _cup(cup) {}

protected:
    void Update() override { _cup.Update(GetEngine().GetTime().DeltaTime()); }

private:
    DiceCup& _cup;
};

/// Both cups on the felt, where the match shows them, in the shipped skins.
struct TwoCups {
    TwoCups() {
        canvas.SetTargetSurface(surface);
        // As the game's platform sets it up for the software renderer.
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        tables = Bench::ShippedTables();
        Engine::EngineOptions options;
        options.Renderer = &canvas;
        harness = std::make_unique<Engine::Harness>(std::move(options));
        Engine::World& world = harness->GetWorld();
        world.CreateObject("DiceTextureController")
            .AddComponent<App::DiceTextureController>(tables.get());
        Engine::GameObject& root = App::SceneKit::MakeCanvas(world);
        for (int side = 0; side < 2; ++side) {
            App::CupView& view = App::BuildCup(world, root, side);
            view.GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition = {
                0.0f, side == 0 ? -400.0f : 640.0f};
            view.SetDiceTexture(side == 0 ? 0 : 2);
            cups[static_cast<size_t>(side)] = std::make_unique<DiceCup>(view);
            view.Bind(*cups[static_cast<size_t>(side)], token);
            world.CreateObject("Driver").AddComponent<CupDriver>(*cups[static_cast<size_t>(side)]);
            cups[static_cast<size_t>(side)]->SetDieUIActive(true);
        }
    }
    ~TwoCups() {
        harness.reset();
        cups = {};
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    /// Keeps both cups rolling: a new roll as each ends, the player's with two dice held.
    void KeepRolling() {
        cups[0]->OnDiceUIClicked(1);
        cups[0]->OnDiceUIClicked(3);
        for (auto& cup : cups) {
            DiceCup* c = cup.get();
            c->OnRollEnded = [this, c] { c->Roll(NextValues()); };
            c->Roll(NextValues());
        }
    }
    std::array<int32_t, 5> NextValues() { return Bench::CycleValues(next); }
    double Frame() { return Bench::TimedFrame(*harness, canvas, native); }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    Sdl::SdlRenderer canvas{*native, YATZY_SOURCE_ASSETS_DIR};
    std::unique_ptr<Configuration::Configs> tables;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::array<std::unique_ptr<DiceCup>, 2> cups;
    std::unique_ptr<Engine::Harness> harness;
    int32_t next = 0;
};

void BM_FrameBothCupsRolling(benchmark::State& state) {
    TwoCups scene;
    scene.KeepRolling();
    for (int i = 0; i < 30; ++i) {
        scene.Frame();  // warm: the skins are painted on their first draw
    }
    Bench::TimeFrames(state, [&scene] { return scene.Frame(); });
}
BENCHMARK(BM_FrameBothCupsRolling)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_FrameCupsAtRest(benchmark::State& state) {
    TwoCups scene;
    for (auto& cup : scene.cups) {
        cup->Roll(scene.NextValues());
    }
    for (int i = 0; i < 90; ++i) {
        scene.Frame();
    }
    Bench::TimeFrames(state, [&scene] { return scene.Frame(); });
}
BENCHMARK(BM_FrameCupsAtRest)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace Tesk
