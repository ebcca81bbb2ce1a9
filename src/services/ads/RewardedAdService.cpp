#include "services/ads/RewardedAdService.h"

namespace Tesk::Ads {
namespace {

/// An advertisement of no service: it never loads.
class NoRewardedAd final : public IRewardedAd {
public:
    void SetListener(IRewardedAdListener* listener) override { _listener.Set(listener); }
    void Load() override {}
    bool IsLoaded() const override { return false; }
    void Show() override {
        _listener.Raise([](IRewardedAdListener& l) {
            l.OnFailedToShow(AdError{0, "no advertisement is loaded"});
        });
    }

private:
    ListenerSlot _listener;
};

}  // namespace

std::unique_ptr<IRewardedAd> NoAdsService::CreateRewardedAd(const std::string& /*adUnitId*/) {
    return std::make_unique<NoRewardedAd>();
}

}  // namespace Tesk::Ads
