#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Tesk::Ads {

/// Why an advertisement did not load or show, as the ads service words it.
struct AdError {
    int32_t Code = 0;
    std::string Message;
};

/// What one shown advertisement earned, as the ads service reports it.
struct AdValue {
    /// The amount in millionths of the currency's unit.
    int64_t ValueMicros = 0;
    /// ISO 4217 ("USD").
    std::string CurrencyCode;
    /// How exact the amount is: 0 unknown, 1 estimated, 2 publisher-provided, 3 precise.
    int32_t Precision = 0;
    bool operator==(const AdValue&) const = default;
};

/// What one rewarded advertisement reports. The ads service calls it on threads of its own,
/// so an implementation only records (atomics, a lock held briefly) and never calls back into
/// the advertisement or the game.
class IRewardedAdListener {
public:
    virtual ~IRewardedAdListener() = default;
    virtual void OnLoaded() = 0;
    virtual void OnFailedToLoad(const AdError& error) = 0;
    virtual void OnOpening() = 0;
    virtual void OnFailedToShow(const AdError& error) = 0;
    /// The viewer has earned the reward.
    virtual void OnEarnedReward() = 0;
    virtual void OnClosed() = 0;
    /// The advertisement earned money.
    virtual void OnPaid(const AdValue& value) = 0;
};

/// One rewarded advertisement of the ads service: loaded once, then shown once. A load ends
/// in `OnLoaded` or `OnFailedToLoad`; a show starts with `OnOpening` (or ends at once in
/// `OnFailedToShow`), may report `OnPaid`, reports `OnEarnedReward` when watched to its end and
/// ends with `OnClosed`. Destroying it ends its signals. Called from the main thread only.
class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    /// Where its signals go from now on; none stops them. Once it returns, the listener it
    /// replaced is never called again, so the listener may be freed.
    virtual void SetListener(IRewardedAdListener* listener) = 0;
    /// Asks for the advertisement with a default request.
    virtual void Load() = 0;
    /// Whether it has loaded and has not been shown to its end.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The platform's ads service, as `AdsController` drives it.
class IAdsService {
public:
    virtual ~IAdsService() = default;
    /// Starts the service; `completed` runs on any thread once it is ready, or never. May be
    /// asked again while it has not completed.
    virtual void Initialize(std::function<void()> completed) = 0;
    /// A new rewarded advertisement of the ad unit `adUnitId`, not yet loading.
    virtual std::unique_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    /// The ad network's name, as analytics reports it.
    virtual std::string NetworkName() const = 0;
};

/// The game without an ads service: it never becomes ready, so nothing is ever offered.
class NoAdsService final : public IAdsService {
public:
    void Initialize(std::function<void()> /*completed*/) override { ++InitializeCalls; }
    std::unique_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    std::string NetworkName() const override { return "none"; }

    int32_t InitializeCalls = 0;
};

/// An advertisement's listener behind a lock, for implementations whose signals come from
/// other threads: `Set(nullptr)` waits out a signal being delivered, so after it the old
/// listener is never touched.
class ListenerSlot {
public:
    void Set(IRewardedAdListener* listener) {
        std::lock_guard lock(_mutex);
        _listener = listener;
    }
    template <class F>
    void Raise(F&& signal) {
        std::lock_guard lock(_mutex);
        if (_listener != nullptr) {
            signal(*_listener);
        }
    }

private:
    std::mutex _mutex;
    IRewardedAdListener* _listener = nullptr;
};

}  // namespace Tesk::Ads
