#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/match/CupView.h"
#include "app/match/Dice3d.h"
#include "app/match/DiceTextureController.h"
#include "app/scenes/SceneKit.h"
#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/dice/DiceCup.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/SurfacePixels.h"

namespace Tesk::Sdl {
namespace {

using Engine::Vec2;

constexpr std::array<int32_t, 5> kValues{2, 5, 3, 6, 4};
constexpr std::array<bool, 5> kHeld{false, true, false, true, false};
// The cup's centre on the canvas, where the match puts the player's dice: the lower third.
constexpr Vec2 kCupCentre{540.0f, 560.0f};

std::filesystem::path ShippedConfig() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" / "config";
}

/// Feeds the game's time to the cup, as the match controller does.
class CupDriver : public Engine::Component {
public:
    explicit CupDriver(DiceCup& cup) : _cup(cup) {}

protected:
    void Update() override { _cup.Update(GetEngine().GetTime().DeltaTime()); }

private:
    DiceCup& _cup;
};

/// The player's cup after a roll with two dice held, through the real renderer: each die
/// shows its value, the held ones sit lifted in their amber frames, the free ones have none.
class SdlCupLook : public ::testing::TestWithParam<std::array<int, 2>> {
protected:
    SdlCupLook() {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = App::Theme::Colors::Felt;
        auto tables = Configuration::LoadConfigs(ShippedConfig());
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
            Configuration::Configs::Register(*Tables);
        }
        Engine::EngineOptions options;
        options.Renderer = &Canvas;
        Harness = std::make_unique<Engine::Harness>(std::move(options));
    }
    ~SdlCupLook() override {
        Harness.reset();
        Cup.reset();
        Configuration::Configs::Clear();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    int Width() const { return GetParam()[0]; }
    int Height() const { return GetParam()[1]; }
    float Scale() const { return static_cast<float>(Width()) / 1080.0f; }
    std::array<int, 3> At(Vec2 p) const {
        const int x = static_cast<int>(p.x * Scale());
        const int y = Height() - 1 - static_cast<int>(p.y * Scale());
        return Testing::PixelAt(*Surface, x, y);
    }
    static float Luma(const std::array<int, 3>& c) {
        return (0.2126f * static_cast<float>(c[0]) + 0.7152f * static_cast<float>(c[1]) +
                0.0722f * static_cast<float>(c[2])) /
               255.0f;
    }

    /// The pips on the flat of the front face round `centre`: blobs of pixels far in
    /// brightness from the body, counted once each. The disc looked at reaches into the
    /// corner pips but not the lock light's badge.
    int PipsAround(Vec2 centre) const {
        const float body = Luma(At(centre + Vec2(0.0f, 40.0f)));
        const int half = static_cast<int>(56.0f * Scale());
        const int side = 2 * half + 1;
        std::vector<int> mark(static_cast<size_t>(side * side), 0);
        auto index = [side](int x, int y) { return static_cast<size_t>(y * side + x); };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const Vec2 d =
                    Vec2(static_cast<float>(x - half), static_cast<float>(y - half)) / Scale();
                mark[index(x, y)] =
                    glm::length(d) < 56.0f && std::abs(Luma(At(centre + d)) - body) > 0.3f ? 1 : 0;
            }
        }
        int blobs = 0;
        const int smallest = static_cast<int>(40.0f * Scale() * Scale());
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (mark[index(x, y)] != 1) {
                    continue;
                }
                int size = 0;
                std::vector<std::array<int, 2>> stack{{x, y}};
                mark[index(x, y)] = 2;
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    ++size;
                    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (nx >= 0 && ny >= 0 && nx < side && ny < side &&
                            mark[index(nx, ny)] == 1) {
                            mark[index(nx, ny)] = 2;
                            stack.push_back({nx, ny});
                        }
                    }
                }
                blobs += size >= smallest ? 1 : 0;
            }
        }
        return blobs;
    }

    void RollHoldAndDraw() {
        Engine::World& world = Harness->GetWorld();
        world.CreateObject("DiceTextureController").AddComponent<DiceTextureController>();
        Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
        CupView& view = BuildCup(world, canvas, 0);
        view.GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition =
            kCupCentre - Vec2(540.0f, 960.0f);
        Cup = std::make_unique<DiceCup>(view);
        view.Bind(*Cup, Token);
        view.SetDiceTexture(0);
        world.CreateObject("Driver").AddComponent<CupDriver>(*Cup);
        Cup->SetDieUIActive(true);
        Cup->Roll(kValues);
        Harness->Advance(1.25f);
        for (int i = 0; i < 5; ++i) {
            if (kHeld[static_cast<size_t>(i)]) {
                view.OnDieTapped(i);
            }
        }
        Harness->Advance(0.5f);
        Engine::DrawCanvas(world, Canvas);
    }
    /// Where die `i`'s body sits on the canvas: its slot, lifted when held.
    static Vec2 CentreOf(int i) {
        const float lift = kHeld[static_cast<size_t>(i)] ? CupView::kLift : 0.0f;
        return kCupCentre + Vec2((static_cast<float>(i) - 2.0f) * CupView::kDieSpacing,
                                 lift - CupView::kLift / 2.0f);
    }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};
    std::unique_ptr<Configuration::Configs> Tables;
    std::shared_ptr<int> Token = std::make_shared<int>(0);
    std::unique_ptr<DiceCup> Cup;
    std::unique_ptr<Engine::Harness> Harness;
};

TEST_P(SdlCupLook, HeldDiceSitLiftedInTheirFramesAndEveryDieShowsItsValue) {
    RollHoldAndDraw();
    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string name =
        "cup_two_held_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
    EXPECT_EQ(IMG_SavePNG(Surface, (shots / name).string().c_str()), 0) << IMG_GetError();

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(PipsAround(CentreOf(i)), kValues[static_cast<size_t>(i)]) << "die " << i;
        // The amber frame runs below a held die, and nothing of it round a free one.
        const auto c = At(CentreOf(i) + Vec2(0.0f, -88.0f));
        const bool amber = c[0] > 200 && c[1] > 140 && c[2] < 110;
        EXPECT_EQ(amber, kHeld[static_cast<size_t>(i)]) << "die " << i;
    }
}

std::string ScreenName(const ::testing::TestParamInfo<std::array<int, 2>>& screen) {
    return std::to_string(screen.param[0]) + "x" + std::to_string(screen.param[1]);
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlCupLook,
                         ::testing::Values(std::array<int, 2>{1080, 1920},
                                           std::array<int, 2>{540, 960}),
                         ScreenName);

}  // namespace
}  // namespace Tesk::Sdl
