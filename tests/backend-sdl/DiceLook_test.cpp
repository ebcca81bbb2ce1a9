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
#include "app/shell/DiceTextureController.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/RenderedLook.h"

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

/// The real renderer's picture of a row of rolled dice in shipped skins, one of them
/// locked, on the felt: what the player sees of the die bodies and their textures, checked
/// pixel by pixel and left as a screenshot in the build folder.
class SdlDiceLook : public Testing::RenderedLook {
protected:
    SdlDiceLook() : RenderedLook(kFelt) {}

    /// Rolls the row to faces 1 to 6 and draws it.
    void RollAndDraw() {
        Engine::World& world = Harness->GetWorld();
        Engine::GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<UI::Canvas>();
        root.AddComponent<UI::RectTransform>().Stretch();
        Engine::GameObject& cup = world.CreateObject("Cup", &root);
        cup.AddComponent<UI::RectTransform>().SizeDelta = {700.0f, 440.0f};
        auto& textures = world.CreateObject("DiceTextureController")
                             .AddComponent<App::DiceTextureController>(Tables.get());
        for (int i = 0; i < kDice; ++i) {
            Engine::GameObject& body = world.CreateObject("Die" + std::to_string(i), &cup);
            body.GetTransform().LocalPosition = Engine::Vec3(Offset(i), 0.0f);
            auto& die = body.AddComponent<App::Dice3d>();
            die.SetTexture(textures.GetDiceTexture(kSkins[static_cast<size_t>(i)]));
            die.Roll(i + 1);
        }
        // The light is drawn above its die, centred on it.
        Engine::GameObject& light = world.CreateObject("Light", &cup);
        auto& rect = light.AddComponent<UI::RectTransform>();
        rect.SizeDelta =
            Vec2(App::Dice3d::kDefaultSize * App::DiceTextureController::kLockLightScale);
        rect.AnchoredPosition = Offset(kLocked);
        light.AddComponent<UI::Image>().Texture = textures.LockLightTexture();
        Harness->Advance(1.25f);
        UI::DrawCanvas(world, Canvas);
    }
    static Vec2 Offset(int i) {
        return {static_cast<float>(i % 3 - 1) * kSpacing, i < 3 ? 110.0f : -110.0f};
    }
    static Vec2 CentreOf(int i) { return Vec2(540.0f, 960.0f) + Offset(i); }
};

TEST_P(SdlDiceLook, EachDieShowsItsRolledFaceAndOnlyTheLockedOneIsFramed) {
    RollAndDraw();
    SaveShot("dice");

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
