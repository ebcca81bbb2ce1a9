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
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/RectTransform.h"
#include "support/RenderedLook.h"

namespace Tesk::Sdl {
namespace {

using Engine::Vec2;

constexpr std::array<int32_t, 5> kValues{2, 5, 3, 6, 4};
constexpr std::array<bool, 5> kHeld{false, true, false, true, false};
// The cup's centre on the canvas, where the match puts the player's dice: the lower third.
constexpr Vec2 kCupCentre{540.0f, 560.0f};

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
class SdlCupLook : public Testing::RenderedLook {
protected:
    SdlCupLook() : RenderedLook(App::Theme::Colors::Felt) {}
    ~SdlCupLook() override {
        Harness.reset();
        Cup.reset();
    }

    void RollHoldAndDraw() {
        Engine::World& world = Harness->GetWorld();
        world.CreateObject("DiceTextureController")
            .AddComponent<App::DiceTextureController>(Tables.get());
        Engine::GameObject& canvas = App::SceneKit::MakeCanvas(world);
        App::CupView& view = App::BuildCup(world, canvas, 0);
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
        UI::DrawCanvas(world, Canvas);
    }
    /// Where die `i`'s body sits on the canvas: its slot, lifted when held.
    static Vec2 CentreOf(int i) {
        const float lift = kHeld[static_cast<size_t>(i)] ? App::CupView::kLift : 0.0f;
        return kCupCentre + Vec2((static_cast<float>(i) - 2.0f) * App::CupView::kDieSpacing,
                                 lift - App::CupView::kLift / 2.0f);
    }

    std::shared_ptr<int> Token = std::make_shared<int>(0);
    std::unique_ptr<DiceCup> Cup;
};

TEST_P(SdlCupLook, HeldDiceSitLiftedInTheirFramesAndEveryDieShowsItsValue) {
    RollHoldAndDraw();
    SaveShot("cup_two_held");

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
