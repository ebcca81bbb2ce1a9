#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/shell/SceneSingleton.h"
#include "core/signal/Signal.h"
#include "services/ads/RewardedAdService.h"
#include "services/ads/RewardedAds.h"

namespace Tesk::App {

/// The app's one entry to rewarded advertisements, over an ads service
/// (`Ads::IRewardedAdService`). Until one is wired in it runs on a stand-in: `NoRewardedAds`
/// reports nothing loaded, so every feature that pays with an advertisement simply offers
/// none. Started with test ads (the game's `--test-ads`), it runs on `TestRewardedAd`: an
/// advertisement always ready, shown here as a short "Test advertisement" overlay over every
/// scene for `kTestAdSeconds` before the reward is granted, so the paid paths can be played by
/// a script. The reward reaches the caller in the per-frame step after the advertisement, as
/// a real service's would, and the next advertisement is asked for as soon as one closes. A
/// run-long object.
class AdsController : public SceneSingleton<AdsController>, public IRewardedAds {
public:
    static constexpr float kTestAdSeconds = 1.0f;

    explicit AdsController(bool testAds = false);

    /// The run's controller, or none.
    static AdsController* Instance() { return Registered(); }

    /// Raised when a rewarded advertisement has become ready.
    static Signal<>& EnableButtons();

    bool IsRewardedLoaded() const override;
    void ShowRewarded(std::function<void()> callback) override;

    /// The callback of the advertisement shown last.
    std::function<void()> RewardedWatched;

protected:
    void Init() override;
    void Update() override;
    void OnDisable() override;

private:
    void EndTestAd();
    void SetOverlayShown(bool shown);

    std::unique_ptr<Ads::IRewardedAdService> _service;
    /// The service when it is the test advertisement, which this controller puts on screen.
    Ads::TestRewardedAd* _testAd = nullptr;
    std::array<Connection, 4> _events;
    bool _showing = false;
    bool _videoLoaded = false;
    bool _videoWatched = false;
};

}  // namespace Tesk::App
