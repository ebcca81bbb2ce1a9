#include "app/shell/AdsController.h"

#include <gtest/gtest.h>

#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

constexpr float kFrame = 1.0f / 64.0f;

struct AdsFixture {
    int enabled = 0;
    int rewards = 0;
    Engine::Harness h;
    Connection enable = AdsController::EnableButtons().Connect([this] { ++enabled; });

    AdsController& Make(bool testAds) {
        return h.GetWorld().CreateObject("AdsController").AddComponent<AdsController>(testAds);
    }
};

TEST(AdsController, TheStandInHasNothingToShow) {
    AdsFixture f;
    AdsController& ads = f.Make(false);
    f.h.Advance(3.0f, kFrame);
    EXPECT_FALSE(ads.IsRewardedLoaded());
    ads.ShowRewarded([&f] { ++f.rewards; });
    f.h.Advance(3.0f, kFrame);
    EXPECT_EQ(f.rewards, 0);
    EXPECT_EQ(f.enabled, 0);
    EXPECT_EQ(f.h.Find("TestAdOverlay"), nullptr);
}

TEST(AdsController, TestAdsPayAfterTheirOverlay) {
    AdsFixture f;
    AdsController& ads = f.Make(true);
    f.h.Step(kFrame);
    EXPECT_EQ(f.enabled, 1);
    ASSERT_TRUE(ads.IsRewardedLoaded());

    ads.ShowRewarded([&f] { ++f.rewards; });
    EXPECT_TRUE(f.h.IsVisible("TestAdOverlay/Text"));
    EXPECT_FALSE(ads.IsRewardedLoaded());
    // A second request while one shows is dropped, and so is its callback.
    ads.ShowRewarded([&f] { f.rewards += 100; });
    f.h.Advance(AdsController::kTestAdSeconds - kFrame, kFrame);
    EXPECT_EQ(f.rewards, 0);
    EXPECT_TRUE(f.h.IsVisible("TestAdOverlay/Text"));
    // The reward arrives in the frame after the advertisement, and the next one is ready.
    f.h.Step(kFrame);
    EXPECT_FALSE(f.h.IsVisible("TestAdOverlay/Text"));
    EXPECT_EQ(f.rewards, 0);
    f.h.Step(kFrame);
    EXPECT_EQ(f.rewards, 1);
    EXPECT_EQ(f.enabled, 2);
    EXPECT_TRUE(ads.IsRewardedLoaded());
    f.h.Advance(3.0f, kFrame);
    EXPECT_EQ(f.rewards, 1);
}

}  // namespace
}  // namespace Tesk::App
