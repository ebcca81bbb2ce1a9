#include "app/shell/AdsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/support/RecordingEvents.h"
#include "engine/harness/Harness.h"

namespace Tesk::App {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// An ads service the test plays: it answers only when told, from whatever thread the test
/// picks, and keeps what the controller asked of it.
struct Script {
    struct Ad;
    int32_t Initializes = 0;
    std::function<void()> Completed;
    std::vector<Ad*> Live;
    int32_t Created = 0;
    int32_t Destroyed = 0;

    struct Ad final : Ads::IRewardedAd {
        Script& Owner;
        Ads::IRewardedAdListener* Listener = nullptr;
        bool Loaded = false;
        int32_t Loads = 0;
        int32_t Shows = 0;

        explicit Ad(Script& owner) : Owner(owner) { Owner.Live.push_back(this); }
        ~Ad() override {
            ++Owner.Destroyed;
            std::erase(Owner.Live, this);
        }
        void SetListener(Ads::IRewardedAdListener* listener) override { Listener = listener; }
        void Load() override { ++Loads; }
        bool IsLoaded() const override { return Loaded; }
        void Show() override { ++Shows; }
    };

    /// The controller's current advertisement.
    Ad& Current() { return *Live.back(); }
    /// Runs a signal of the current advertisement on a thread of its own.
    template <class F>
    void OnOtherThread(F signal) {
        Ads::IRewardedAdListener* listener = Current().Listener;
        ASSERT_NE(listener, nullptr);
        std::thread([listener, signal] { signal(*listener); }).join();
    }
    void Load(bool ok) {
        Current().Loaded = ok;
        OnOtherThread([ok](Ads::IRewardedAdListener& l) {
            if (ok) {
                l.OnLoaded();
            } else {
                l.OnFailedToLoad({3, "no fill"});
            }
        });
    }
};

class ScriptedService final : public Ads::IAdsService {
public:
    explicit ScriptedService(Script& script) : _script(script) {}
    void Initialize(std::function<void()> completed) override {
        ++_script.Initializes;
        _script.Completed = std::move(completed);
    }
    std::unique_ptr<Ads::IRewardedAd> CreateRewardedAd(const std::string&) override {
        ++_script.Created;
        return std::make_unique<Script::Ad>(_script);
    }
    std::string NetworkName() const override { return "scripted"; }

private:
    Script& _script;
};

struct AdsFixture {
    Script S;
    Testing::RecordingEvents Events;
    int Enabled = 0;
    Engine::Harness H;
    Connection Enable = AdsController::EnableButtons().Connect([this] { ++Enabled; });
    AdsController* Ads = nullptr;

    AdsFixture() {
        AdsController::Setup setup;
        setup.Service = std::make_unique<ScriptedService>(S);
        setup.Events = &Events.Bus;
        Ads = &H.GetWorld()
                   .CreateObject("AdsController")
                   .AddComponent<AdsController>(std::move(setup));
        H.Step(kFrame);
    }
    /// The service comes up, and the controller's first request is made in the next frame.
    void Ready() {
        std::thread(S.Completed).join();
        H.Step(kFrame);
    }
    std::vector<Events::GameEvent> Impressions() const {
        std::vector<Events::GameEvent> out;
        for (const Events::GameEvent& e : Events.Raised) {
            if (std::holds_alternative<Events::AdImpression>(e)) {
                out.push_back(e);
            }
        }
        return out;
    }
};

TEST(AdsController, InitializationIsTriedSixTimesTwoSecondsApart) {
    AdsFixture f;
    EXPECT_EQ(f.S.Initializes, 1);
    f.H.Advance(AdsController::kInitializeRetrySeconds - 0.1f, kFrame);
    EXPECT_EQ(f.S.Initializes, 1);
    f.H.Advance(0.2f, kFrame);
    EXPECT_EQ(f.S.Initializes, 2);
    f.H.Advance(30.0f, kFrame);
    EXPECT_EQ(f.S.Initializes, AdsController::kInitializeAttempts);
    EXPECT_EQ(f.S.Created, 0);
    EXPECT_FALSE(f.Ads->IsRewardedLoaded());

    // A service that completes late, after the attempts ran out, still gets its request.
    f.Ready();
    EXPECT_EQ(f.S.Created, 1);
    EXPECT_EQ(f.S.Current().Loads, 1);
}

TEST(AdsController, ACompletedInitializationStopsTheAttemptsAndRequestsOneAd) {
    AdsFixture f;
    f.H.Advance(AdsController::kInitializeRetrySeconds + 0.1f, kFrame);
    f.Ready();
    f.H.Advance(20.0f, kFrame);
    EXPECT_EQ(f.S.Initializes, 2);
    EXPECT_EQ(f.S.Created, 1);
    // One request at a time: asking to show while it loads neither requests nor shows, and
    // what the load and a stray reward bring later does not run the dropped callback.
    int dropped = 0;
    f.Ads->ShowRewarded([&] { ++dropped; });
    EXPECT_EQ(f.S.Created, 1);
    EXPECT_EQ(f.S.Current().Shows, 0);
    f.S.Load(true);
    f.S.OnOtherThread([](Ads::IRewardedAdListener& l) { l.OnEarnedReward(); });
    f.H.Advance(0.5f, kFrame);
    EXPECT_EQ(dropped, 0);
}

TEST(AdsController, EnableButtonsIsRaisedOnceInTheFrameAfterEachLoad) {
    AdsFixture f;
    f.Ready();
    f.S.Load(true);
    EXPECT_EQ(f.Enabled, 0) << "the service's thread only sets a flag";
    f.H.Step(kFrame);
    EXPECT_EQ(f.Enabled, 1);
    f.H.Advance(1.0f, kFrame);
    EXPECT_EQ(f.Enabled, 1);
    EXPECT_TRUE(f.Ads->IsRewardedLoaded());

    // Watched, and the next one loads: raised once more.
    f.Ads->ShowRewarded([] {});
    f.S.OnOtherThread([](Ads::IRewardedAdListener& l) { l.OnEarnedReward(); });
    f.H.Step(kFrame);
    f.S.Load(true);
    f.H.Advance(0.5f, kFrame);
    EXPECT_EQ(f.Enabled, 2);
}

TEST(AdsController, AFailedLoadIsRetriedOnceThenOnlyAClosedAdAsksAgain) {
    {
        AdsFixture f;
        f.Ready();
        f.S.Load(false);
        f.H.Step(kFrame);
        EXPECT_EQ(f.S.Created, 2) << "one retry";
        f.S.Load(false);
        f.H.Advance(5.0f, kFrame);
        EXPECT_EQ(f.S.Created, 2) << "no load after a second failure in a row";
        f.Ads->ShowRewarded([] {});
        EXPECT_EQ(f.S.Created, 2);
        EXPECT_EQ(f.S.Destroyed, 1) << "each request replaces the object before";
    }

    // A success clears the count: the next failure is retried again.
    AdsFixture g;
    g.Ready();
    g.S.Load(false);
    g.H.Step(kFrame);
    g.S.Load(true);
    g.H.Step(kFrame);
    g.Ads->ShowRewarded([] {});
    g.S.OnOtherThread([](Ads::IRewardedAdListener& l) { l.OnClosed(); });
    g.H.Step(kFrame);
    EXPECT_EQ(g.S.Created, 3) << "a closed ad asks for the next";
    g.S.Load(false);
    g.H.Step(kFrame);
    EXPECT_EQ(g.S.Created, 4);
}

TEST(AdsController, OnlyTheLastShowsCallbackRunsAndOnlyForAWatchedAd) {
    AdsFixture f;
    int first = 0;
    int second = 0;
    // With no advertisement object the call requests one and its callback is lost.
    f.Ads->ShowRewarded([&] { first += 100; });
    EXPECT_EQ(f.S.Created, 1);
    f.S.Load(true);
    f.H.Step(kFrame);

    f.Ads->ShowRewarded([&] { ++first; });
    f.Ads->ShowRewarded([&] { ++second; });
    EXPECT_EQ(f.S.Current().Shows, 2);
    f.S.OnOtherThread([](Ads::IRewardedAdListener& l) {
        l.OnOpening();
        l.OnPaid({1234567, "EUR", 3});
        l.OnEarnedReward();
    });
    EXPECT_EQ(second, 0) << "the callback runs on the main thread, in the next frame";
    f.H.Step(kFrame);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(f.Impressions(),
              (std::vector<Events::GameEvent>{Events::AdImpression{"scripted", "EUR", 1234567}}));
    EXPECT_EQ(f.S.Created, 2) << "the next advertisement is asked for at once";

    // Closed before its end: nothing is paid, nothing reported, the next one is asked for.
    f.S.Load(true);
    f.H.Step(kFrame);
    f.Ads->ShowRewarded([&] { ++first; });
    f.S.OnOtherThread([](Ads::IRewardedAdListener& l) {
        l.OnPaid({5, "EUR", 3});
        l.OnClosed();
    });
    f.H.Advance(1.0f, kFrame);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(f.Impressions().size(), 1u);
    EXPECT_EQ(f.S.Created, 3);
}

TEST(AdsController, ShutdownDestroysTheAdAndIgnoresLateAnswers) {
    auto f = std::make_unique<AdsFixture>();
    f->Ready();
    ASSERT_EQ(f->S.Live.size(), 1u);
    std::function<void()> late = f->S.Completed;
    f->H.GetWorld().Find("AdsController")->Destroy();
    f->H.Step(kFrame);
    EXPECT_TRUE(f->S.Live.empty());
    EXPECT_EQ(f->S.Destroyed, 1);
    std::thread(late).join();
    f->H.Step(kFrame);
    EXPECT_EQ(f->S.Created, 1);
}

TEST(AdsController, TestAdsShowAHouseCardAndPayAfterIt) {
    Engine::Harness h;
    int enabled = 0;
    int rewards = 0;
    Connection enable = AdsController::EnableButtons().Connect([&] { ++enabled; });
    AdsController& ads =
        h.GetWorld().CreateObject("AdsController").AddComponent<AdsController>(true);
    h.Step(kFrame);
    EXPECT_EQ(enabled, 1);
    ASSERT_TRUE(ads.IsRewardedLoaded());

    ads.ShowRewarded([&] { ++rewards; });
    h.Step(kFrame);
    EXPECT_TRUE(h.IsVisible("HouseAd/Card/Title"));
    h.Advance(AdsController::kTestAdSeconds - 2 * kFrame, kFrame);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(h.IsVisible("HouseAd/Card/Countdown/Seconds"));
    h.Advance(3 * kFrame, kFrame);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(h.IsVisible("HouseAd"));
    h.Step(kFrame);
    EXPECT_EQ(enabled, 2);

    // Closed by its button: no reward, and the next one is ready.
    ads.ShowRewarded([&] { rewards += 100; });
    h.Step(kFrame);
    ASSERT_TRUE(h.Press("HouseAd/CloseButton"));
    h.Advance(2.0f, kFrame);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ads.IsRewardedLoaded());
}

TEST(AdsController, WithoutAnAdsServiceNothingIsEverOffered) {
    Engine::Harness h;
    AdsController& ads =
        h.GetWorld().CreateObject("AdsController").AddComponent<AdsController>(false);
    h.Advance(20.0f, kFrame);
    int rewards = 0;
    ads.ShowRewarded([&] { ++rewards; });
    h.Advance(3.0f, kFrame);
    EXPECT_FALSE(ads.IsRewardedLoaded());
    EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace Tesk::App
