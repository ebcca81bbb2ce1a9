#include "services/remoteconfig/CountryChecker.h"

#include <gtest/gtest.h>

#include <locale>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/services/MainThreadQueue.h"
#include "services/MainThreadAnswer.h"
#include "services/remoteconfig/CountryLookup.h"

namespace Tesk::RemoteConfig {
namespace {

TEST(CountryTables, ChancesAreReadWithAPointWhateverTheLocale) {
    // A locale that writes decimals with a comma, for everything that would consult it.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1", 1.0},
        {"0.6", 0.6},
        {"0", 0.0},
        {"0.80", 0.8},
        {"0,6", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"-0.1", std::nullopt},
        {"nan", std::nullopt},
        {"0.6 ", std::nullopt},
    };
    for (const auto& [text, chance] : cases) {
        EXPECT_EQ(ReadChance(text), chance) << '"' << text << '"';
    }
    std::locale::global(before);
    for (const auto& [code, chance] : DefaultCountryCodes()) {
        EXPECT_TRUE(ReadChance(chance)) << code;
    }
}

TEST(CountryTables, TheRegionIsTheLocalesTerritory) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "US"}, {"de_AT@euro", "AT"}, {"tr_TR", "TR"}, {"en_gb.utf8", "GB"},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"sv", ""},      {"sr_RS@latin", "RS"},
    };
    for (const auto& [locale, region] : cases) {
        EXPECT_EQ(TerritoryOfLocale(locale), region) << locale;
    }
    const auto env = [](const char* name) -> const char* {
        return std::string_view(name) == "LC_ADDRESS" ? "nl_NL.UTF-8" : "en_US.UTF-8";
    };
    EXPECT_EQ(SystemRegion(env), "US");  // LC_ALL comes first
    EXPECT_EQ(SystemRegion([](const char* name) -> const char* {
                  return std::string_view(name) == "LANG" ? "de_DE.UTF-8" : nullptr;
              }),
              "DE");
}

/// A remote configuration whose fetch succeeds or not, answering in the next frame.
struct ScriptedConfig final : IRemoteConfig {
    explicit ScriptedConfig(Engine::MainThreadQueue& queue) : Queue(queue) {}
    void Fetch(double, std::function<void(bool)> done) override {
        AnswerOnMainThread(Queue, std::move(done), Fetches);
    }
    void Activate(std::function<void(bool)> done) override {
        AnswerOnMainThread(Queue, std::move(done), true);
    }
    std::optional<std::string> Value(std::string_view key) const override {
        return key == "preferred_countries" ? Table : std::nullopt;
    }
    Engine::MainThreadQueue& Queue;
    bool Fetches = true;
    std::optional<std::string> Table;
};

struct ScriptedLookup final : ICountryLookup {
    explicit ScriptedLookup(Engine::MainThreadQueue& queue) : Queue(queue) {}
    void Lookup(std::function<void(Expected<std::string>)> done) override {
        ++Calls;
        AnswerOnMainThread(Queue, std::move(done), Answer);
    }
    Engine::MainThreadQueue& Queue;
    Expected<std::string> Answer = std::string(R"({"country":"TR","state":"34"})");
    int Calls = 0;
};

struct NoDice : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
};

class CountryCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            Lines.push_back(std::string(level == LogLevel::Error ? "E " : "- ") +
                            std::string(line));
        });
        _connection = Bus.Subscribe([this](const Events::GameEvent& event) {
            Preferred += std::holds_alternative<Events::CountryPreferred>(event) ? 1 : 0;
        });
    }
    void TearDown() override { Log::SetSink({}); }

    /// One start: the checker made and run until every answer has come.
    void StartWith(std::string region, std::vector<float> draws) {
        Draws = std::move(draws);
        CountryChecker::Parts parts;
        parts.Store = &Store;
        parts.Config = &Config;
        parts.Lookup = &Lookup;
        parts.Events = &Bus;
        parts.Region = std::move(region);
        parts.Draw = [this] {
            EXPECT_FALSE(Draws.empty()) << "an unexpected draw";
            const float draw = Draws.empty() ? 0.0f : Draws.front();
            if (!Draws.empty()) {
                Draws.erase(Draws.begin());
            }
            return draw;
        };
        Checker.emplace(std::move(parts));
        Checker->Start();
        while (Queue.Drain() > 0) {
        }
        EXPECT_TRUE(Draws.empty()) << "draws left over";
    }
    Save::PlayerData& Player() { return Store.PlayerData(); }

    MemoryPreferences Prefs;
    NoDice Dice;
    Save::SaveGame Store{Prefs, Dice};
    Engine::MainThreadQueue Queue;
    ScriptedConfig Config{Queue};
    ScriptedLookup Lookup{Queue};
    Events::EventBus Bus;
    std::optional<CountryChecker> Checker;
    std::vector<float> Draws;
    std::vector<std::string> Lines;
    int Preferred = 0;

private:
    Connection _connection;
};

TEST_F(CountryCheckerTest, TheFirstStartDrawsTheRegionAgainstTheBuiltInTable) {
    struct Case {
        const char* Region;
        float Draw;
        bool Preferred;
        double Chance;
    };
    const Case cases[] = {
        {"US", 0.999f, true, 1.0}, {"US", 1.0f, false, 1.0},  {"GB", 0.9f, false, 0.8},
        {"GB", 0.5f, true, 0.8},   {"FR", 0.0f, false, -1.0}, {"", 0.0f, false, -1.0},
    };
    Config.Fetches = false;  // the remote check stops at once
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Region) + " drawing " + std::to_string(c.Draw));
        Player() = Save::PlayerData();
        Preferred = 0;
        StartWith(c.Region, {c.Draw});
        EXPECT_EQ(Player().PreferredCountry, c.Preferred);
        EXPECT_EQ(Preferred, c.Preferred ? 1 : 0);
        EXPECT_TRUE(Player().CheckedCountry);
        EXPECT_TRUE(Player().Dirty);
        EXPECT_EQ(Checker->Chance(), c.Chance);
        EXPECT_EQ(Checker->CountryName(), c.Region);
    }
    // Later starts leave the built-in table alone.
    Player().PreferredCountry = false;
    StartWith("US", {});
    EXPECT_FALSE(Player().PreferredCountry);
}

TEST_F(CountryCheckerTest, EveryStartDrawsTheLookedUpCountryAgainstTheRemoteTable) {
    struct Case {
        const char* Name;
        const char* Table;
        bool AlreadyPreferred;
        std::vector<float> Draws;
        bool Preferred;
        double Chance;
    };
    const Case cases[] = {
        {"drawn below the chance", R"({"TR":"0.5","US":"1"})", false, {0.4f}, true, 0.5},
        {"drawn above the chance", R"({"TR":"0.5"})", false, {0.6f}, false, 0.5},
        {"a chance of 0 is never drawn", R"({"TR":"0"})", false, {}, false, 0.0},
        {"a country missing from the table", R"({"US":"1"})", false, {}, false, 0.0},
        {"a preferred player stays so", R"({"TR":"0"})", true, {}, true, 0.0},
        {"a preferred player is not drawn again", R"({"TR":"1"})", true, {}, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Player() = Save::PlayerData();
        Player().CheckedCountry = true;
        Player().PreferredCountry = c.AlreadyPreferred;
        Config.Table = c.Table;
        Preferred = 0;
        StartWith("US", c.Draws);
        EXPECT_EQ(Player().PreferredCountry, c.Preferred);
        EXPECT_EQ(Preferred, c.Preferred && !c.AlreadyPreferred ? 1 : 0);
        EXPECT_EQ(Checker->CountryName(), "TR");
        EXPECT_EQ(Checker->Chance(), c.Chance);
        EXPECT_TRUE(Player().Dirty);
    }
}

TEST_F(CountryCheckerTest, AFailureEndsTheCheckForTheRunWithoutAChange) {
    struct Case {
        const char* Name;
        bool Fetches;
        std::optional<std::string> Table;
        Expected<std::string> Answer;
        int Lookups;
        const char* Logged;
    };
    const Case cases[] = {
        {"the fetch fails", false, R"({"TR":"1"})", std::string(R"({"country":"TR"})"), 0,
         "E Failed to fetch Remote Config."},
        {"no remote table", true, std::nullopt, std::string(R"({"country":"TR"})"), 0, ""},
        {"a remote table that is not one", true, R"(["TR"])", std::string("{}"), 0, "countries"},
        {"the look-up fails", true, R"({"TR":"1"})", Expected<std::string>::Fail("HTTP 500"), 1,
         "E Failed to fetch country data: HTTP 500"},
        {"a malformed answer", true, R"({"TR":"1"})", std::string(R"({"country":)"), 1,
         "country answer"},
        {"an answer without a country", true, R"({"TR":"1"})", std::string(R"({"state":"x"})"), 1,
         "country answer"},
        {"a malformed chance", true, R"({"TR":"0,5"})", std::string(R"({"country":"TR"})"), 1,
         "chance of TR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Player() = Save::PlayerData();
        Player().CheckedCountry = true;
        Config.Fetches = c.Fetches;
        Config.Table = c.Table;
        Lookup.Answer = c.Answer;
        Lookup.Calls = 0;
        Lines.clear();
        StartWith("US", {});
        EXPECT_EQ(Lookup.Calls, c.Lookups);
        EXPECT_FALSE(Player().PreferredCountry);
        EXPECT_FALSE(Player().Dirty);
        ASSERT_FALSE(Lines.empty());
        EXPECT_EQ(Lines.front(), "- Fetching data...");
        if (*c.Logged != '\0') {
            ASSERT_EQ(Lines.size(), 2u);
            EXPECT_NE(Lines.back().find(c.Logged), std::string::npos) << Lines.back();
        } else {
            EXPECT_EQ(Lines.size(), 1u);
        }
    }
}

TEST_F(CountryCheckerTest, AnswersArrivingAfterTheCheckerIsGoneAreIgnored) {
    Player().CheckedCountry = true;
    Config.Table = R"({"TR":"1"})";
    CountryChecker::Parts parts;
    parts.Store = &Store;
    parts.Config = &Config;
    parts.Lookup = &Lookup;
    parts.Draw = [] { return 0.0f; };
    {
        CountryChecker checker(parts);
        checker.FetchRemoteConfig();
        Queue.Drain();  // fetched; the activation is on its way
    }
    while (Queue.Drain() > 0) {
    }
    EXPECT_EQ(Lookup.Calls, 0);
    EXPECT_FALSE(Player().PreferredCountry);
}

}  // namespace
}  // namespace Tesk::RemoteConfig
