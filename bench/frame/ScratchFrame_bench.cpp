// A 1080x1920 frame of the scratch card in the software renderer while a finger scratches it:
// the engine's step (the cover painted under the stroke and its texture updated), the walk and
// the renderer's work, per frame, with its p95.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/AppContext.h"
#include "app/minigames/MiniGameHub.h"
#include "app/minigames/MiniGameViews.h"
#include "app/minigames/ScratchCards.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/RectTransform.h"
#include "frame/FrameReport.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk {
namespace {

/// A hub that asks nothing of the frame: the game alone is measured.
class QuietHub final : public App::IMiniGameHub {
public:
    explicit QuietHub(App::AppContext& context) : _context(context) {}
    void OnStartedMiniGame() override {}
    void SetPrizeText(bool, int64_t, std::vector<Engine::Vec2>, Analytics::ItemTypes) override {}
    void DisableWinText() override {}
    void KeepDecidedPrize(MiniGameType, int64_t) override {}
    void SetLastPlayTime(MiniGameType) override {}
    void StartCountdown(MiniGameType) override {}
    std::string TimeText(MiniGameType) const override { return {}; }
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

struct ScratchScene {
    ScratchScene() {
        canvas.SetTargetSurface(surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        Engine::EngineOptions options;
        options.Renderer = &canvas;
        options.TextResources =
            std::make_unique<Engine::FolderTextResources>(YATZY_SOURCE_ASSETS_DIR);
        harness = std::make_unique<Engine::Harness>(std::move(options));
        Engine::World& world = harness->GetWorld();
        router.emplace(world);
        context.Store = &store;
        context.Router = &*router;
        context.Clock = &harness->GetEngine().GetWallClock();
        world.CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        Engine::GameObject& root = App::SceneKit::MakeCanvas(world);
        store.MiniGameData().Scratch = 2;
        view = &App::BuildScratchCards(world, root, hub);
        game = view->GetComponent<App::ScratchCards>();
        view->SetActive(true);
        for (int i = 0; i < 40; ++i) {
            Frame();
        }
        cover =
            harness->Find("Canvas/ScratchMiniGame/Card/Cover")->GetComponent<UI::RectTransform>();
    }
    ~ScratchScene() {
        harness.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    /// A finger zigzagging over the cover. Before a card would settle a fresh one is dealt and
    /// drawn untimed: the frames measured are strokes painting the cover.
    double ScratchFrame() {
        if (game->Zones().Revealed() >= 24) {
            Lift();
            store.MiniGameData().Scratch = 2;
            game->GenerateNewScratch();
            for (int i = 0; i < 40; ++i) {
                Frame();
            }
        }
        const float t = static_cast<float>(step++);
        const Engine::Vec2 local{380.0f * std::sin(t * 0.37f), 380.0f * std::cos(t * 0.05f)};
        const Engine::Vec2 point = cover->LocalToCanvas(local + cover->LocalRect().Center());
        harness->GetEngine().GetInput().FeedTouch(
            kFinger, down ? Engine::TouchPhase::Moved : Engine::TouchPhase::Began, point);
        down = true;
        return Frame();
    }
    void Lift() {
        if (down) {
            harness->GetEngine().GetInput().FeedTouch(kFinger, Engine::TouchPhase::Ended,
                                                      Engine::Vec2(0.0f));
            Frame();
            down = false;
        }
    }
    double Frame() { return Bench::TimedFrame(*harness, canvas, native); }

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    Sdl::SdlRenderer canvas{*native, YATZY_SOURCE_ASSETS_DIR};
    MemoryPreferences prefs;
    OneSkin catalogue;
    Save::SaveGame store{prefs, catalogue};
    App::AppContext context;
    std::optional<App::SceneRouter> router;
    QuietHub hub{context};
    std::unique_ptr<Engine::Harness> harness;
    Engine::GameObject* view = nullptr;
    App::ScratchCards* game = nullptr;
    const UI::RectTransform* cover = nullptr;
    int step = 0;
    bool down = false;
    static constexpr int32_t kFinger = 7;
};

void BM_FrameScratching(benchmark::State& state) {
    ScratchScene scene;
    for (int i = 0; i < 30; ++i) {
        scene.ScratchFrame();
    }
    Bench::TimeFrames(state, [&scene] { return scene.ScratchFrame(); });
    if (const char* path = std::getenv("YATZY_FRAME_SNAPSHOT")) {
        IMG_SavePNG(scene.surface, path);
    }
}
BENCHMARK(BM_FrameScratching)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
}  // namespace Tesk
