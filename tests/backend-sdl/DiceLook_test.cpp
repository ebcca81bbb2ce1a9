#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/match/Dice3d.h"
#include "app/match/DiceTextureController.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/SurfacePixels.h"

namespace Tesk::Sdl {
namespace {

using Engine::Vec2;

constexpr int kDice = 6;
// Two rows of three, as far apart as a cup's dice: the lock light's frame needs about 1.4
// die sides from one die to the next.
constexpr float kSpacing = 220.0f;
// The shipped skins the row wears: light and dark bodies, light and dark pips.
constexpr std::array<int32_t, kDice> kSkins{0, 1, 2, 6, 13, 7};
constexpr int kLocked = 1;
constexpr Engine::Color kFelt{0.09f, 0.32f, 0.21f, 1.0f};

std::filesystem::path ShippedConfig() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" / "config";
}

/// The real renderer's picture of a row of rolled dice in shipped skins, one of them
/// locked, on the felt: what the player sees of the die bodies and their textures, checked
/// pixel by pixel and left as a screenshot in the build folder.
class SdlDiceLook : public ::testing::TestWithParam<std::array<int, 2>> {
protected:
    SdlDiceLook() {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = kFelt;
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
    ~SdlDiceLook() override {
        Harness.reset();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    int Width() const { return GetParam()[0]; }
    int Height() const { return GetParam()[1]; }
    /// Output pixels per canvas unit.
    float Scale() const { return static_cast<float>(Width()) / 1080.0f; }
    /// The colour at canvas point `p` (y up).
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

    /// Rolls the row to faces 1 to 6 and draws it.
    void RollAndDraw() {
        Engine::World& world = Harness->GetWorld();
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<UI::Canvas>();
        root.AddComponent<UI::RectTransform>().Stretch();
        Engine::GameObject& cup = world.CreateObject("Cup", &root);
        cup.AddComponent<UI::RectTransform>().SizeDelta = {700.0f, 440.0f};
        auto& textures =
            world.CreateObject("DiceTextureController").AddComponent<DiceTextureController>();
        for (int i = 0; i < kDice; ++i) {
            Engine::GameObject& body = world.CreateObject("Die" + std::to_string(i), &cup);
            body.GetTransform().LocalPosition = Engine::Vec3(Offset(i), 0.0f);
            auto& die = body.AddComponent<Dice3d>();
            die.SetTexture(textures.GetDiceTexture(kSkins[static_cast<size_t>(i)]));
            die.Roll(i + 1);
        }
        // The light is drawn above its die, centred on it.
        Engine::GameObject& light = world.CreateObject("Light", &cup);
        auto& rect = light.AddComponent<UI::RectTransform>();
        rect.SizeDelta = Vec2(Dice3d::kDefaultSize * DiceTextureController::kLockLightScale);
        rect.AnchoredPosition = Offset(kLocked);
        light.AddComponent<UI::Image>().Texture = textures.LockLightTexture();
        Harness->Advance(1.25f);
        Engine::DrawCanvas(world, Canvas);
    }
    static Vec2 Offset(int i) {
        return {static_cast<float>(i % 3 - 1) * kSpacing, i < 3 ? 110.0f : -110.0f};
    }
    static Vec2 CentreOf(int i) { return Vec2(540.0f, 960.0f) + Offset(i); }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width(), Height(), 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};
    std::unique_ptr<Configuration::Configs> Tables;
    std::unique_ptr<Engine::Harness> Harness;
};

TEST_P(SdlDiceLook, EachDieShowsItsRolledFaceAndOnlyTheLockedOneIsFramed) {
    RollAndDraw();
    const std::filesystem::path shots = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(shots);
    const std::string name =
        "dice_" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
    EXPECT_EQ(IMG_SavePNG(Surface, (shots / name).string().c_str()), 0) << IMG_GetError();

    for (int i = 0; i < kDice; ++i) {
        EXPECT_EQ(PipsAround(CentreOf(i)), i + 1) << "die " << i;
    }
    // The amber frame runs below the locked die, and nothing of it round a free one.
    const Vec2 belowFrame{0.0f, -88.0f};
    for (int i = 0; i < kDice; ++i) {
        const auto c = At(CentreOf(i) + belowFrame);
        const bool amber = c[0] > 200 && c[1] > 140 && c[2] < 110;
        EXPECT_EQ(amber, i == kLocked) << "die " << i;
    }
    // Each free die casts its shadow on the felt to its lower right.
    const auto felt = At({540.0f, 1400.0f});
    for (int i = 0; i < kDice; ++i) {
        if (i != kLocked) {
            EXPECT_LT(Luma(At(CentreOf(i) + Vec2(40.0f, -84.0f))), Luma(felt) - 0.02f)
                << "die " << i;
        }
    }
}

std::string ScreenName(const ::testing::TestParamInfo<std::array<int, 2>>& screen) {
    return std::to_string(screen.param[0]) + "x" + std::to_string(screen.param[1]);
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlDiceLook,
                         ::testing::Values(std::array<int, 2>{1080, 1920},
                                           std::array<int, 2>{540, 960}),
                         ScreenName);

}  // namespace
}  // namespace Tesk::Sdl
