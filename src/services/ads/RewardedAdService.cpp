#include "services/ads/RewardedAdService.h"

namespace Tesk::Ads {
namespace {

void RefuseShow(IRewardedAdService& service) {
    service.FailedToShow.Emit(AdError{0, "no advertisement is loaded"});
}

}  // namespace

void NoRewardedAds::Show() {
    RefuseShow(*this);
}

void TestRewardedAd::Load() {
    if (_loaded || _showing) {
        return;
    }
    _loaded = true;
    Loaded.Emit();
}

void TestRewardedAd::Show() {
    if (!_loaded) {
        RefuseShow(*this);
        return;
    }
    _loaded = false;
    _showing = true;
    Opening.Emit();
}

void TestRewardedAd::Finish() {
    Close(true);
}

void TestRewardedAd::Abort() {
    Close(false);
}

void TestRewardedAd::Close(bool watched) {
    if (!_showing) {
        return;
    }
    _showing = false;
    if (watched) {
        RewardEarned.Emit();
    }
    Closed.Emit();
}

}  // namespace Tesk::Ads
