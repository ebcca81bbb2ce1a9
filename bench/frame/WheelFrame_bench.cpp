// A 1080x1920 frame of the prize wheel turning in the software renderer with partial redraw:
// the wheel's face, its sixteen labels and the pointer turn every frame over the felt, inside
// the rim whose lights chase; a new spin starts as each turn ends, so every frame turns.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/minigames/PrizeWheel.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "frame/FrameReport.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk {
namespace {

/// The hub as far as a turning wheel needs one: the store's tickets, no result line.
class StillHub : public App::IMiniGameHub {
public:
    explicit StillHub(App::AppContext& context) : _context(context) {}
    void OnStartedMiniGame() override {}
    void SetPrizeText(bool, int64_t, std::vector<Engine::Vec2>, Analytics::ItemTypes) override {}
    void DisableWinText() override {}
    void KeepDecidedPrize(MiniGameType, int64_t) override {}
    void SetLastPlayTime(MiniGameType) override {}
    void StartCountdown(MiniGameType) override {}
    std::string TimeText(MiniGameType) const override { return " 5h 59m"; }
    void ResetNotifications() override {}
    Signal<MiniGameType, const std::string&>& CountdownChanged() override { return _countdown; }
    App::AppContext& Context() override { return _context; }

private:
    App::AppContext& _context;
    Signal<MiniGameType, const std::string&> _countdown;
};

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

/// The wheel's view over the felt, shown, with a spin in hand.
struct TurningWheel {
    TurningWheel() {
        canvas.SetTargetSurface(surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        context.Store = &store;
        Engine::EngineOptions options;
        options.Renderer = &canvas;
        options.TextResources =
            std::make_unique<Engine::FolderTextResources>(YATZY_SOURCE_ASSETS_DIR);
        harness = std::make_unique<Engine::Harness>(std::move(options));
        Engine::World& world = harness->GetWorld();
        world.CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        Engine::GameObject& root = App::SceneKit::MakeCanvas(world);
        App::SceneKit::AddImage(App::SceneKit::MakeStretched(world, root, "Felt"),
                                App::Theme::Art::Felt);
        Engine::GameObject& view = App::BuildPrizeWheel(world, root, hub);
        view.SetActive(true);
        wheel = view.GetComponent<App::PrizeWheel>();
    }
    ~TurningWheel() {
        harness.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    double Frame() {
        if (wheel->State() == App::PrizeWheel::SpinState::Idle) {
            store.MiniGameData().Spin = 1;
            wheel->Spin();
        }
        return Bench::TimedFrame(*harness, canvas, native);
    }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    Sdl::SdlRenderer canvas{*native, YATZY_SOURCE_ASSETS_DIR};
    MemoryPreferences prefs;
    OneSkin catalogue;
    Save::SaveGame store{prefs, catalogue};
    App::AppContext context;
    StillHub hub{context};
    std::unique_ptr<Engine::Harness> harness;
    App::PrizeWheel* wheel = nullptr;
};

void BM_FrameWheelTurning(benchmark::State& state) {
    TurningWheel scene;
    for (int i = 0; i < 30; ++i) {
        scene.Frame();  // warm: the art is rastered on its first draw
    }
    Bench::TimeFrames(state, [&scene] { return scene.Frame(); });
}
// Five turns of four seconds at 60 frames a second.
BENCHMARK(BM_FrameWheelTurning)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace Tesk
