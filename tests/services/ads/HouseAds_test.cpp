#include "services/ads/HouseAds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/util/Json.h"

namespace Tesk::Ads {
namespace {

using Heard = std::vector<std::string>;

/// Every signal, in order, with whether it came on a thread other than the test's.
class Listener final : public IRewardedAdListener {
public:
    void OnLoaded() override { Note("loaded"); }
    void OnFailedToLoad(const AdError&) override { Note("failed to load"); }
    void OnOpening() override { Note("opening"); }
    void OnFailedToShow(const AdError&) override { Note("failed to show"); }
    void OnEarnedReward() override { Note("reward"); }
    void OnClosed() override { Note("closed"); }
    void OnPaid(const AdValue& v) override { Note("paid " + std::to_string(v.ValueMicros)); }

    /// Waits (at most a few seconds) until `count` signals have come, and returns them.
    Heard WaitFor(size_t count) {
        std::unique_lock lock(_mutex);
        _changed.wait_for(lock, std::chrono::seconds(5), [&] { return _heard.size() >= count; });
        return _heard;
    }
    bool AllFromOtherThreads() {
        std::lock_guard lock(_mutex);
        return !_onTestThread;
    }

private:
    void Note(std::string what) {
        std::lock_guard lock(_mutex);
        _heard.push_back(std::move(what));
        _onTestThread = _onTestThread || std::this_thread::get_id() == _test;
        _changed.notify_all();
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    Heard _heard;
    bool _onTestThread = false;
    std::thread::id _test = std::this_thread::get_id();
};

/// A screen the test ends by hand.
struct Screen final : IHouseAdScreen {
    bool Refuse = false;
    std::vector<HouseAdCard> Shown;
    std::function<void(bool)> Ended;
    bool Show(const HouseAdCard& card, double, std::function<void(bool)> ended) override {
        if (Refuse) {
            return false;
        }
        Shown.push_back(card);
        Ended = std::move(ended);
        return true;
    }
};

const std::vector<HouseAdCard> kCards{{"a", "tA", "xA", "art/a", "gold"},
                                      {"b", "tB", "xB", "art/b", "player"}};

HouseAdService Make(Screen& screen, double failureRate, double loadSeconds = 0.0) {
    return HouseAdService({loadSeconds, failureRate, 5.0, 7}, kCards, screen,
                          std::make_shared<ThreadAdWorker>());
}

TEST(HouseAds, SignalsComeFromTheWorkerAndPayOnlyAWatchedCard) {
    Screen screen;
    HouseAdService service = Make(screen, 0.0);
    Listener heard;
    auto ad = service.CreateRewardedAd("unit");
    ad->SetListener(&heard);
    ad->Show();
    EXPECT_EQ(heard.WaitFor(1), Heard{"failed to show"});
    ad->Load();
    ASSERT_EQ(heard.WaitFor(2).back(), "loaded");
    EXPECT_TRUE(ad->IsLoaded());

    ad->Show();
    ad->Show();  // already showing
    ASSERT_EQ(screen.Shown.size(), 1u);
    EXPECT_EQ(screen.Shown[0].Id, "a");
    EXPECT_TRUE(ad->IsLoaded()) << "loaded until shown to its end";
    screen.Ended(true);
    EXPECT_EQ(heard.WaitFor(7), (Heard{"failed to show", "loaded", "opening", "paid 0",
                                       "failed to show", "reward", "closed"}));
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(heard.AllFromOtherThreads());

    // The next advertisement shows the next card; closed early, it pays nothing.
    Listener next;
    auto second = service.CreateRewardedAd("unit");
    second->SetListener(&next);
    second->Load();
    next.WaitFor(1);
    second->Show();
    ASSERT_EQ(screen.Shown.size(), 2u);
    EXPECT_EQ(screen.Shown[1].Id, "b");
    screen.Ended(false);
    EXPECT_EQ(next.WaitFor(4), (Heard{"loaded", "opening", "paid 0", "closed"}));
}

TEST(HouseAds, LoadsFailAtTheirRateAndACardThatCannotShowSaysSo) {
    Screen screen;
    HouseAdService failing = Make(screen, 1.0);
    Listener heard;
    auto ad = failing.CreateRewardedAd("unit");
    ad->SetListener(&heard);
    ad->Load();
    EXPECT_EQ(heard.WaitFor(1), Heard{"failed to load"});
    EXPECT_FALSE(ad->IsLoaded());

    HouseAdService loading = Make(screen, 0.0);
    Listener shown;
    auto other = loading.CreateRewardedAd("unit");
    other->SetListener(&shown);
    other->Load();
    shown.WaitFor(1);
    screen.Refuse = true;
    other->Show();
    EXPECT_EQ(shown.WaitFor(2), (Heard{"loaded", "failed to show"}));
    EXPECT_TRUE(other->IsLoaded());
}

TEST(HouseAds, ADestroyedAdvertisementIsNeverHeardFromAgain) {
    Screen screen;
    HouseAdService service = Make(screen, 0.0, 0.05);
    auto heard = std::make_unique<Listener>();
    auto ad = service.CreateRewardedAd("unit");
    ad->SetListener(heard.get());
    ad->Load();
    ad.reset();
    heard.reset();  // a signal after this would touch freed memory (the sanitizers see it)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // A card still up when its advertisement goes ends without a word.
    Listener other;
    auto shown = service.CreateRewardedAd("unit");
    shown->SetListener(&other);
    shown->Load();
    other.WaitFor(1);
    shown->Show();
    ASSERT_EQ(other.WaitFor(3), (Heard{"loaded", "opening", "paid 0"}));
    shown.reset();
    screen.Ended(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(other.WaitFor(3).size(), 3u);
}

TEST(HouseAds, TheShippedCardsNameTextsAndArtThatExist) {
    const std::filesystem::path assets = YATZY_SOURCE_ASSETS_DIR;
    const std::vector<HouseAdCard> cards = LoadHouseAdCards(assets / "ads" / "house_ads.json");
    ASSERT_GE(cards.size(), 3u);
    EXPECT_NE(cards[0], BuiltInHouseAdCard()) << "the file was read";
    std::ifstream english(assets / "Localization" / "en-US.json");
    std::stringstream text;
    text << english.rdbuf();
    const auto table = ParseJsonObject(text.str());
    ASSERT_TRUE(table);
    const auto& items = table.Value()["items"];
    for (const HouseAdCard& card : cards) {
        EXPECT_TRUE(items.contains(card.TitleKey)) << card.TitleKey;
        EXPECT_TRUE(items.contains(card.TextKey)) << card.TextKey;
        EXPECT_TRUE(std::filesystem::is_regular_file(assets / "art" / (card.Art + ".svg")))
            << card.Art;
    }
}

TEST(HouseAds, ABrokenCardListIsRefusedWithItsReason) {
    const struct {
        const char* Json;
        const char* Says;
    } cases[] = {
        {"[1]", "object"},
        {R"({"cards": []})", "at least one card"},
        {R"({"cards": [{"id": "a", "title": "t", "text": "x", "art": "s"}]})", "\"accent\""},
        {R"({"cards": [{"id": "a", "title": "", "text": "x", "art": "s", "accent": "gold"}]})",
         "\"title\""},
        {R"({"cards": [{"id": "a", "title": "t", "text": "x", "art": "s", "accent": "pink"}]})",
         "unknown accent"},
    };
    for (const auto& c : cases) {
        const auto cards = ReadHouseAdCards(c.Json);
        ASSERT_FALSE(cards) << c.Json;
        EXPECT_NE(cards.Error().find(c.Says), std::string::npos) << cards.Error();
    }
    // Missing content falls back to the built-in card.
    EXPECT_EQ(LoadHouseAdCards("/nonexistent/house_ads.json"),
              std::vector<HouseAdCard>{BuiltInHouseAdCard()});
}

}  // namespace
}  // namespace Tesk::Ads
