#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/match/MatchHud.h"
#include "app/match/WinLosePanel.h"
#include "app/match/YatzyCelebration.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/SceneKit.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "engine/render/IRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::Sdl {
namespace {

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets";
}

/// The match's display in each of its states, drawn by the real renderer at a phone's size:
/// left as screenshots in the build folder, and every shown text held to its box.
class SdlHudLook : public ::testing::TestWithParam<std::array<int, 2>> {
protected:
    SdlHudLook() {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = {0.102f, 0.361f, 0.227f, 1.0f};
        auto tables = Configuration::LoadConfigs(Assets() / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
        }
        Store.PlayerData().PlayerName = "Robin";
        Store.GameData().Bet = InfNumber(2500);
        Store.GameData().Reward = 1.5f;
        Engine::EngineOptions options;
        options.Renderer = &Canvas;
        options.TextResources = std::make_unique<Engine::FolderTextResources>(Assets());
        Harness = std::make_unique<Engine::Harness>(std::move(options));
        Router.emplace(Harness->GetWorld());
        Context.Router = &*Router;
        Context.Store = &Store;
        Context.Tables = Tables.get();
        Harness->GetWorld()
            .CreateObject("Localization")
            .AddComponent<Localization::LocalizationHolder>();
        Harness->Step();
    }
    ~SdlHudLook() override {
        Harness.reset();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }
    int Width() const { return GetParam()[0]; }
    int Height() const { return GetParam()[1]; }

    void Open(Save::PlayMode mode) {
        Store.GameData().PlayModeType = mode;
        Harness->GetWorld().RegisterScene("2_Game", [this](Engine::World& world) {
            App::SceneKit::MakeEventSystem(world);
            Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
            App::SceneKit::AddImage(App::SceneKit::MakeStretched(world, canvas, "Background"),
                                    "ui/felt")
                .RaycastTarget = false;
            App::WinLosePanel& solo =
                App::BuildWinLosePanel(world, canvas, Save::PlayMode::Solo, Tutorial, Context);
            App::WinLosePanel& multi =
                App::BuildWinLosePanel(world, canvas, Save::PlayMode::Multi, Tutorial, Context);
            Hud = &App::BuildMatchHud(world, canvas, Tutorial, solo, multi, Context);
            Celebration = &App::BuildYatzyCelebration(world, canvas, &Store);
        });
        Harness->LoadScene("2_Game");
    }

    /// Draws the frame, saves it as `name` and lists every shown text that does not fit.
    void Shoot(const std::string& name) {
        UI::DrawCanvas(Harness->GetWorld(), Canvas);
        const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
        std::filesystem::create_directories(shots);
        const std::string file =
            name + "_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
        EXPECT_EQ(IMG_SavePNG(Surface, (shots / file).string().c_str()), 0) << IMG_GetError();
        for (UI::Text* text : Harness->GetWorld().FindObjectsOfType<UI::Text>(false)) {
            const auto* rect = text->GetGameObject().GetComponent<UI::RectTransform>();
            if (rect == nullptr || text->Plain().empty()) {
                continue;
            }
            const Engine::Vec2 box = rect->LocalRect().Size;
            const Engine::Vec2 need = text->PreferredSize(box.x);
            EXPECT_LE(need.x, box.x + 0.5f) << name << ": " << text->Plain();
            EXPECT_LE(need.y, box.y + 0.5f) << name << ": " << text->Plain();
        }
    }

    struct NoTutorial : App::ITutorial {
        void SetTutorial() override {}
        bool IsTutorial() const override { return false; }
    };
    struct OneSkin : Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
    };

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, Assets()};
    std::unique_ptr<Configuration::Configs> Tables;
    MemoryPreferences Prefs;
    OneSkin Catalogue;
    Save::SaveGame Store{Prefs, Catalogue};
    NoTutorial Tutorial;
    App::MatchHud* Hud = nullptr;
    App::YatzyCelebration* Celebration = nullptr;
    std::unique_ptr<Engine::Harness> Harness;
    std::optional<App::SceneRouter> Router;
    App::AppContext Context;
};

MatchResult Result(int32_t winner, int32_t player, int32_t opponent, int32_t target, int64_t gold,
                   int32_t xp, float multiplier) {
    MatchResult r;
    r.Winner = winner;
    r.Scores = {player, opponent};
    r.Target = target;
    r.Gold = gold;
    r.Xp = xp;
    r.Multiplier = multiplier;
    return r;
}

TEST_P(SdlHudLook, EveryStateDrawsWithItsTextsInsideTheirBoxes) {
    Open(Save::PlayMode::Multi);
    Hud->SetPlayerTurn(0);
    Hud->SetScoreText(0, 187);
    Hud->SetScoreText(1, 204);
    Hud->SetYatzyBonusText(1, 100);
    Harness->Advance(0.5f);
    Shoot("hud_versus");

    Hud->SetWatchEarn(true);
    Harness->Advance(2.0f);
    Shoot("hud_extra_roll");

    Hud->ShowLeavePopUp();
    Harness->Advance(0.5f);
    Shoot("hud_leave");
    Hud->CloseLeavePopUp();
    Harness->Advance(0.5f);

    Celebration->PlayYatzyAnim();
    Harness->Advance(1.0f);
    Shoot("hud_celebration");
    Harness->Advance(3.0f);

    Hud->ShowWinLose(Result(0, 262, 231, 0, 5000, 20, 0.0f));
    Harness->Advance(0.5f);
    Shoot("end_versus_win");

    Open(Save::PlayMode::Solo);
    Hud->SetScoreText(0, 143);
    Harness->Advance(0.5f);
    Shoot("hud_solo");
    Hud->ShowWinLose(Result(1, 199, 0, 200, 0, 5, 1.5f));
    Harness->Advance(0.5f);
    Shoot("end_solo_loss");
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, SdlHudLook,
                         ::testing::Values(std::array<int, 2>{1080, 1920},
                                           std::array<int, 2>{540, 960}));

}  // namespace
}  // namespace Tesk::Sdl
