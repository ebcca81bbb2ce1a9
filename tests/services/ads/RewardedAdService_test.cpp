#include "services/ads/RewardedAdService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tesk::Ads {
namespace {

/// Every signal of a service, written down in the order they came.
struct Heard {
    std::vector<std::string> Events;
    std::vector<Connection> Connections;

    explicit Heard(IRewardedAdService& ads) {
        auto note = [this](const char* what) {
            return [this, what] { Events.emplace_back(what); };
        };
        auto noteError = [this](const char* what) {
            return [this, what](const AdError&) { Events.emplace_back(what); };
        };
        Connections.push_back(ads.Loaded.Connect(note("loaded")));
        Connections.push_back(ads.FailedToLoad.Connect(noteError("failed to load")));
        Connections.push_back(ads.Opening.Connect(note("opening")));
        Connections.push_back(ads.FailedToShow.Connect(noteError("failed to show")));
        Connections.push_back(ads.RewardEarned.Connect(note("reward")));
        Connections.push_back(ads.Closed.Connect(note("closed")));
        Connections.push_back(
            ads.Paid.Connect([this](const AdValue&) { Events.emplace_back("paid"); }));
    }
};

using Events = std::vector<std::string>;

TEST(RewardedAdStandIns, NothingLoadsWithoutAnAdsService) {
    NoRewardedAds ads;
    Heard heard(ads);
    ads.Initialize();
    ads.Load();
    EXPECT_FALSE(ads.IsLoaded());
    ads.Show();
    EXPECT_EQ(heard.Events, Events{"failed to show"});
}

TEST(RewardedAdStandIns, TheTestAdvertisementPaysOnlyWhenWatchedToTheEnd) {
    TestRewardedAd ads;
    Heard heard(ads);
    ads.Initialize();
    ads.Show();
    ads.Load();
    ads.Load();  // one is loaded already
    EXPECT_TRUE(ads.IsLoaded());
    ads.Show();
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(ads.IsLoaded());
    ads.Finish();
    ads.Finish();  // it has closed already
    EXPECT_EQ(heard.Events, (Events{"failed to show", "loaded", "opening", "reward", "closed"}));

    heard.Events.clear();
    ads.Load();
    ads.Show();
    ads.Abort();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(heard.Events, (Events{"loaded", "opening", "closed"}));
}

}  // namespace
}  // namespace Tesk::Ads
