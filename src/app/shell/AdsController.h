#pragma once

#include <functional>

#include "app/shell/RewardedAds.h"
#include "app/shell/SceneSingleton.h"
#include "core/signal/Signal.h"

namespace Tesk {

/// The app's one entry to rewarded advertisements. Until an ads service is wired in it is a
/// stand-in: it reports nothing loaded, so every feature that pays with an advertisement
/// simply offers none. Started with test ads (the game's `--test-ads`), it reports an
/// advertisement loaded, shows a short "Test advertisement" overlay over every scene for
/// `kTestAdSeconds` and then grants the reward, so the paid paths can be played by a script.
/// The reward reaches the caller in the per-frame step after the advertisement, as a real
/// service's would, and the next advertisement is ready at once. A run-long object.
class AdsController : public SceneSingleton<AdsController>, public IRewardedAds {
public:
    static constexpr float kTestAdSeconds = 1.0f;

    explicit AdsController(bool testAds = false) : _testAds(testAds) {}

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

    bool _testAds;
    bool _loaded = false;
    bool _showing = false;
    bool _videoLoaded = false;
    bool _videoWatched = false;
};

}  // namespace Tesk
