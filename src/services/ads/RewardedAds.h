#pragma once

#include <functional>

namespace Tesk {

/// Rewarded advertisements as the features that pay with them see them.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual bool IsRewardedLoaded() const = 0;
    /// Shows a loaded advertisement; `callback` runs once on the main thread, and only when
    /// the player earned the reward. With none loaded the callback is dropped.
    virtual void ShowRewarded(std::function<void()> callback) = 0;
};

}  // namespace Tesk
