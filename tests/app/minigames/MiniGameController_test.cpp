#include "app/minigames/MiniGameController.h"

#include <gtest/gtest.h>

#include "app/menu/MenuParts.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "core/minigames/MiniGames.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::App {
namespace {

constexpr float kStep = 0.125f;
constexpr const char* kCard = "Canvas/Popups/ComingSoonPopup";

/// The menu's slots with only the hub built into them, over the shipped texts.
class MiniGameHubTest : public ::testing::Test {
protected:
    MiniGameHubTest() {
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            Layout = App::LayOutMenu(world, Ctx);
            Hub = &App::BuildMiniGameHub(world, Layout);
        });
        H.LoadScene("1_Menu");
    }

    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld()};
    App::MenuLayout Layout;
    App::MiniGameController* Hub = nullptr;
};

TEST_F(MiniGameHubTest, EachGameOpensTheComingSoonCardUntilTheBackKeyClosesIt) {
    ASSERT_EQ(Layout.MiniGames, Hub);
    EXPECT_EQ(Hub->OpenGame(), MiniGameType::None);
    for (const MiniGameType type : MiniGames::kGames) {
        const int which = static_cast<int>(type);
        Hub->Open(type);
        H.Advance(0.5f, kStep);
        EXPECT_TRUE(H.IsVisible(kCard)) << which;
        EXPECT_EQ(H.TextOf(std::string(kCard) + "/Panel/Title"), "Coming soon") << which;
        EXPECT_EQ(Hub->OpenGame(), type);
        EXPECT_EQ(Layout.Overlays->Top(), H.Find(kCard)) << which;

        EXPECT_TRUE(Layout.Overlays->Back()) << which;
        H.Advance(0.5f, kStep);
        EXPECT_FALSE(H.IsVisible(kCard)) << which;
        EXPECT_EQ(Hub->OpenGame(), MiniGameType::None) << which;
        EXPECT_EQ(Layout.Overlays->Top(), nullptr) << which;
    }
    Hub->Open(MiniGameType::None);
    H.Advance(0.5f, kStep);
    EXPECT_FALSE(H.IsVisible(kCard));
}

}  // namespace
}  // namespace Tesk::App
