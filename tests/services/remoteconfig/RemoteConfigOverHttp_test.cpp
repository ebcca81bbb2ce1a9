#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/services/MainThreadQueue.h"
#include "services/net/Http.h"
#include "services/remoteconfig/CountryChecker.h"
#include "services/remoteconfig/CountryLookup.h"
#include "services/remoteconfig/RemoteConfig.h"
#include "support/LocalHttpServer.h"

namespace Tesk::RemoteConfig {
namespace {

using Test::LocalHttpServer;
using Test::ScriptedAnswer;
using Test::ServedRequest;
namespace fs = std::filesystem;

ScriptedAnswer Json(long status, std::string body) {
    ScriptedAnswer answer;
    answer.Status = status;
    answer.Body = std::move(body);
    answer.Headers = {{"Content-Type", "application/json"}};
    return answer;
}

DocumentRemoteConfig::Setup From(std::string source) {
    DocumentRemoteConfig::Setup setup;
    setup.Source = std::move(source);
    return setup;
}

// Drains the queue as frames would until `ready` holds (or a generous bound passes).
template <class Ready>
void PumpUntil(Engine::MainThreadQueue& queue, Ready ready) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready() && std::chrono::steady_clock::now() < giveUp) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct NoDice : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
};

class OverHttp : public ::testing::Test {
protected:
    void SetUp() override {
        Folder = fs::path(::testing::TempDir()) /
                 ("remoteconfig-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        Log::SetSink([this](LogLevel, std::string_view line) { Lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        fs::remove_all(Folder);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(Folder / name) << text;
        return Folder / name;
    }
    std::string Logged() const {
        std::string all;
        for (const std::string& line : Lines) {
            all += line + "\n";
        }
        return all;
    }

    fs::path Folder;
    std::vector<std::string> Lines;
    Engine::MainThreadQueue Queue;
};

TEST_F(OverHttp, TheCountryCheckAgainstALookUpServiceThatMisbehaves) {
    ScriptedAnswer silent;
    silent.Send = ScriptedAnswer::Delivery::Silent;
    ScriptedAnswer endless;
    endless.Send = ScriptedAnswer::Delivery::Endless;
    ScriptedAnswer loop = Json(302, "");
    loop.Headers.push_back({"Location", "/v4/country"});
    struct Case {
        const char* Name;
        std::optional<ScriptedAnswer> Served;  // none: nobody listens
        bool Preferred;
        const char* Logged;
    };
    const Case cases[] = {
        {"a country answered", Json(200, R"({"country":"TR","state":"06"})"), true, ""},
        {"malformed JSON", Json(200, R"({"country":"TR")"), false, "country answer"},
        {"a server error", Json(500, "{}"), false, "Failed to fetch country data: HTTP 500"},
        {"a redirect loop", loop, false, "Failed to fetch country data: GET 127.0.0.1"},
        {"a huge body", endless, false, "longer than"},
        {"never answering", silent, false, "timed out"},
        {"connection refused", std::nullopt, false, "Failed to fetch country data: GET"},
    };
    const fs::path table = Write("config.json", R"({"preferred_countries":"{\"TR\":\"1\"}"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Lines.clear();
        LocalHttpServer server([&](const ServedRequest&) { return *c.Served; },
                               LocalHttpServer::Scheme::Https);
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, From(table.string()));
        HttpCountryLookup::Setup setup;
        setup.Host = c.Served ? "127.0.0.1:" + std::to_string(server.Port())
                              : "127.0.0.1:" + std::to_string(Tesk::Test::UnusedPort());
        setup.CaFile = server.CaFile();
        setup.TotalTimeout = std::chrono::milliseconds(400);
        HttpCountryLookup lookup(Queue, http, setup);
        MemoryPreferences prefs;
        NoDice dice;
        Save::SaveGame store(prefs, dice);
        store.PlayerData().CheckedCountry = true;
        CountryChecker::Parts parts;
        parts.Store = &store;
        parts.Config = &config;
        parts.Lookup = &lookup;
        parts.Draw = [] { return 0.5f; };
        CountryChecker checker(std::move(parts));
        checker.Start();
        PumpUntil(Queue, [&] { return Lines.size() >= 2 || store.PlayerData().Dirty; });

        EXPECT_EQ(store.PlayerData().PreferredCountry, c.Preferred) << Logged();
        if (c.Served) {
            ASSERT_FALSE(server.Requests().empty());
            EXPECT_EQ(server.Requests().front().Method, "GET");
            EXPECT_EQ(server.Requests().front().Target, "/v4/country");
        }
        if (*c.Logged != '\0') {
            EXPECT_NE(Logged().find(c.Logged), std::string::npos) << Logged();
        } else {
            EXPECT_EQ(checker.CountryName(), "TR");
        }
    }
}

TEST_F(OverHttp, TheRemoteConfigurationIsKeptForAStartWithoutNetwork) {
    const std::string document = R"({"preferred_countries":{"TR":"1"},"minBet":500})";
    auto server = std::make_unique<LocalHttpServer>(
        [&](const ServedRequest&) { return Json(200, document); });
    const std::string source = server->Url("/config.json");
    const fs::path cache = Folder / "remote-config.json";
    double now = 1'800'000'000.0;
    auto setup = [&](std::string from) {
        DocumentRemoteConfig::Setup s;
        s.Source = std::move(from);
        s.CacheFile = cache;
        s.Now = [&now] { return now; };
        return s;
    };
    // Fetches the way the country check does and activates what came.
    auto start = [&](DocumentRemoteConfig& config, double cacheSeconds) {
        std::optional<bool> fetched;
        config.Fetch(cacheSeconds, [&](bool answer) { fetched = answer; });
        PumpUntil(Queue, [&] { return fetched.has_value(); });
        std::optional<bool> changed;
        config.Activate([&](bool answer) { changed = answer; });
        PumpUntil(Queue, [&] { return changed.has_value(); });
        return fetched.value_or(false);
    };
    {
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, setup(source));
        EXPECT_EQ(config.Value("minBet"), std::nullopt);  // nothing before the first fetch
        ASSERT_TRUE(start(config, 0.0)) << Logged();
        EXPECT_EQ(config.Value("preferred_countries"), R"({"TR":"1"})");
        EXPECT_EQ(config.Value("minBet"), "500");
        EXPECT_EQ(config.Value("maxBet"), std::nullopt);
    }
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_EQ(server->Requests().size(), 1u);

    // Within the cache's age nothing is asked.
    now += 60.0;
    {
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, setup(source));
        ASSERT_TRUE(start(config, 3600.0));
        EXPECT_EQ(config.Value("minBet"), "500");
    }
    EXPECT_EQ(server->Requests().size(), 1u);

    // The network gone: the kept document stands in, and says so.
    server.reset();
    {
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, setup(source));
        ASSERT_TRUE(start(config, 0.0));
        EXPECT_EQ(config.Value("minBet"), "500");
        EXPECT_NE(Logged().find("could not be fetched"), std::string::npos) << Logged();
    }
    // Another source's document is not this one's.
    {
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, setup(source + "?other"));
        EXPECT_FALSE(start(config, 0.0));
        EXPECT_EQ(config.Value("minBet"), std::nullopt);
    }
}

TEST_F(OverHttp, TheRemoteConfigurationFromAFileOrAServerThatFails) {
    LocalHttpServer server([](const ServedRequest& request) {
        return request.Target == "/broken" ? Json(200, "{\"a\":") : Json(503, "{}");
    });
    struct Case {
        const char* Name;
        std::string Source;
        std::optional<std::string> Value;
    };
    const Case cases[] = {
        {"a file", Write("good.json", R"({"preferred_countries":"{\"US\":\"1\"}"})").string(),
         R"({"US":"1"})"},
        {"a damaged file", Write("bad.json", "[1,2").string(), std::nullopt},
        {"a missing file", (Folder / "missing.json").string(), std::nullopt},
        {"a server error", server.Url("/config"), std::nullopt},
        {"a damaged answer", server.Url("/broken"), std::nullopt},
        {"nothing set", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Net::HttpWorker http(Queue);
        DocumentRemoteConfig config(Queue, http, From(c.Source));
        std::optional<bool> fetched;
        config.Fetch(0.0, [&](bool answer) { fetched = answer; });
        PumpUntil(Queue, [&] { return fetched.has_value(); });
        EXPECT_EQ(fetched, c.Value.has_value());
        config.Activate([](bool) {});
        Queue.Drain();
        EXPECT_EQ(config.Value("preferred_countries"), c.Value);
    }
}

}  // namespace
}  // namespace Tesk::RemoteConfig
