#pragma once

#include <cstdint>
#include <string>

#include "core/signal/Signal.h"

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
};

/// The platform's rewarded-advertisement service, as `AdsController` drives it: one
/// advertisement at a time is loaded, then shown. Everything it reports comes through its
/// signals, on the main thread: a load ends in `Loaded` or `FailedToLoad`; a show starts with
/// `Opening` (or ends at once in `FailedToShow`), raises `RewardEarned` when the viewer has
/// earned the reward and `Paid` when the advertisement earned money, and ends with `Closed`.
/// After `Closed` nothing is loaded until the next `Load`.
class IRewardedAdService {
public:
    virtual ~IRewardedAdService() = default;

    /// Starts the service; once per run, before the first load.
    virtual void Initialize() = 0;
    /// Asks for the next advertisement, unless one is loaded or loading.
    virtual void Load() = 0;
    /// Whether an advertisement is loaded and not yet shown.
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded advertisement over the game.
    virtual void Show() = 0;

    Signal<> Loaded;
    Signal<const AdError&> FailedToLoad;
    Signal<> Opening;
    Signal<const AdError&> FailedToShow;
    Signal<> RewardEarned;
    Signal<> Closed;
    Signal<const AdValue&> Paid;
};

/// The game without an ads service: nothing ever loads, so nothing is offered.
class NoRewardedAds final : public IRewardedAdService {
public:
    void Initialize() override {}
    void Load() override {}
    bool IsLoaded() const override { return false; }
    void Show() override;
};

/// The test advertisement (the game's `--test-ads`): loaded as soon as it is asked for, and
/// once shown it stays open until whoever puts it on screen ends it, watched (`Finish`: the
/// reward, then closed) or cut short (`Abort`: closed without the reward). It earns nothing.
class TestRewardedAd final : public IRewardedAdService {
public:
    void Initialize() override {}
    void Load() override;
    bool IsLoaded() const override { return _loaded; }
    void Show() override;

    bool IsShowing() const { return _showing; }
    /// The advertisement has run its time: the reward is earned and it closes.
    void Finish();
    /// The advertisement is cut short: it closes without the reward.
    void Abort();

private:
    void Close(bool watched);

    bool _loaded = false;
    bool _showing = false;
};

}  // namespace Tesk::Ads
