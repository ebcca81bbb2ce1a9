#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/shell/HouseAdScreen.h"
#include "app/shell/SceneSingleton.h"
#include "core/signal/Signal.h"
#include "services/ads/RewardedAdService.h"
#include "services/ads/RewardedAds.h"

namespace Tesk::Events {
class EventBus;
}

namespace Tesk::App {

/// The app's one entry to rewarded advertisements over an ads service
/// (`Ads::IAdsService`). It keeps one advertisement loaded, shows it on request and hands the
/// caller's reward back on the main thread once the player has watched it to its end.
///
/// Start-up makes up to `kInitializeAttempts` attempts, `kInitializeRetrySeconds` of game time
/// apart, to bring the service up; once it is, an advertisement is requested. One request is
/// outstanding at a time; a failed load is tried once more, and after a second failure in a row
/// nothing is loaded until an advertisement is closed or rewarded. The service's signals come
/// on its own threads and only set flags; everything the game sees (`EnableButtons`, once per
/// load, the reward's callback, the impression as a game event, a new request) happens in the
/// next `Update`. A run-long object.
class AdsController : public SceneSingleton<AdsController>, public IRewardedAds {
public:
    static constexpr float kTestAdSeconds = 1.0f;
    static constexpr float kInitializeRetrySeconds = 2.0f;
    static constexpr int32_t kInitializeAttempts = 6;

    struct Setup {
        std::unique_ptr<Ads::IAdsService> Service;
        /// The screen a house service shows its cards on (it keeps a reference to it).
        std::unique_ptr<HouseAdScreen> Screen;
        /// The rewarded ad unit asked for.
        std::string RewardedId = "rewarded-main";
        /// Where the paid impressions go (none: not reported).
        Events::EventBus* Events = nullptr;
    };

    explicit AdsController(Setup setup);
    /// House advertisements with `settings`, their cards from `cards`, their signals raised on
    /// a thread of their own.
    static Setup HouseAds(const Ads::HouseAdSettings& settings, std::vector<Ads::HouseAdCard> cards,
                          Events::EventBus* events);
    /// With `testAds`, the test advertisement (house cards that load at once and pay after
    /// `kTestAdSeconds`, their signals raised inline); else no ads service.
    explicit AdsController(bool testAds = false);
    ~AdsController() override;

    /// The run's controller, or none.
    static AdsController* Instance() { return Registered(); }

    /// Raised on the main thread when a rewarded advertisement has become ready.
    static Signal<>& EnableButtons();

    bool IsRewardedLoaded() const override;
    /// With no advertisement object, requests one and drops `callback`; with one loaded,
    /// shows it and keeps `callback` for its reward (replacing the one kept before); else
    /// drops `callback`.
    void ShowRewarded(std::function<void()> callback) override;

    /// The callback of the advertisement shown last.
    std::function<void()> RewardedWatched;

    /// The house advertisements' screen when the service is the house one (for scripts and
    /// tests), else none.
    HouseAdScreen* HouseScreen() const { return _houseScreen.get(); }

protected:
    void Init() override;
    void Update() override;
    void OnDisable() override;

private:
    /// What the service's threads may touch: only atomics and the paid value behind its lock.
    /// Shared, so an initialization that completes after the controller is gone is harmless.
    struct Flags final : Ads::IRewardedAdListener {
        std::atomic<bool> InitializeCompleted{false};
        std::atomic<bool> VideoLoaded{false};
        std::atomic<bool> VideoWatched{false};
        std::atomic<bool> RewardedRequestWaiting{false};
        std::atomic<int32_t> RewardedLoadCount{0};
        /// A signal asked for the next request (made by `Update`, on the main thread).
        std::atomic<bool> RequestWanted{false};

        void SetAdValue(std::optional<Ads::AdValue> value);
        std::optional<Ads::AdValue> TakeAdValue();

        void OnLoaded() override;
        void OnFailedToLoad(const Ads::AdError& error) override;
        void OnOpening() override {}
        void OnFailedToShow(const Ads::AdError& /*error*/) override {}
        void OnEarnedReward() override;
        void OnClosed() override;
        void OnPaid(const Ads::AdValue& value) override;

    private:
        std::mutex _valueMutex;
        std::optional<Ads::AdValue> _adValue;
    };

    void InitializeAds();
    void RequestRewardBasedVideo();
    void DestroyAd();

    std::unique_ptr<HouseAdScreen> _houseScreen;
    std::unique_ptr<Ads::IAdsService> _service;
    std::string _rewardedId;
    Events::EventBus* _events = nullptr;
    std::shared_ptr<Flags> _flags = std::make_shared<Flags>();
    /// Declared after the service: it goes first.
    std::unique_ptr<Ads::IRewardedAd> _rewardedAd;
    bool _isInitialized = false;
    int32_t _initializeCount = 0;
};

}  // namespace Tesk::App
