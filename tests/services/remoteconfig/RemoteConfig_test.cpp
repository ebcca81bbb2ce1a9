#include "services/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/MainThreadQueue.h"
#include "services/remoteconfig/CountryLookup.h"

namespace Tesk::RemoteConfig {
namespace {

TEST(RemoteConfigStandIn, FetchesNothingAndAnswersInTheNextFrame) {
    Engine::MainThreadQueue mainThread;
    NoRemoteConfig config(mainThread);
    std::optional<bool> fetched;
    std::optional<bool> changed;
    config.Fetch(3600.0, [&fetched](bool answer) { fetched = answer; });
    config.Activate([&changed](bool answer) { changed = answer; });
    EXPECT_FALSE(fetched.has_value()) << "answered inside the request";
    EXPECT_EQ(mainThread.Drain(), 2u);
    EXPECT_EQ(fetched, false);
    EXPECT_EQ(changed, false);
    EXPECT_EQ(config.Value("minBet"), std::nullopt);
    EXPECT_EQ(config.Value("minBet").value_or("500"), "500");
}

TEST(CountryLookupStandIn, OfflineTheLookupFailsInTheNextFrame) {
    Engine::MainThreadQueue mainThread;
    OfflineCountryLookup lookup(mainThread);
    std::optional<Expected<std::string>> answer;
    lookup.Lookup([&answer](Expected<std::string> country) { answer = std::move(country); });
    EXPECT_FALSE(answer.has_value());
    mainThread.Drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->HasValue());
    EXPECT_NE(answer->Error().find("offline"), std::string::npos) << answer->Error();
}

}  // namespace
}  // namespace Tesk::RemoteConfig
