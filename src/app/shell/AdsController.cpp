#include "app/shell/AdsController.h"

#include <utility>

#include "app/shell/HouseAdScreen.h"
#include "core/events/GameEvents.h"
#include "services/ads/HouseAds.h"

namespace Tesk::App {

void AdsController::Flags::SetAdValue(std::optional<Ads::AdValue> value) {
    std::lock_guard lock(_valueMutex);
    _adValue = std::move(value);
}

std::optional<Ads::AdValue> AdsController::Flags::TakeAdValue() {
    std::lock_guard lock(_valueMutex);
    return std::exchange(_adValue, std::nullopt);
}

void AdsController::Flags::OnLoaded() {
    RewardedRequestWaiting = false;
    RewardedLoadCount = 0;
    VideoLoaded = true;
}

void AdsController::Flags::OnFailedToLoad(const Ads::AdError& /*error*/) {
    RewardedRequestWaiting = false;
    // One retry; after a second failure in a row only a closed or rewarded ad asks again.
    if (++RewardedLoadCount == 1) {
        RequestWanted = true;
    }
}

void AdsController::Flags::OnEarnedReward() {
    RewardedRequestWaiting = false;
    VideoWatched = true;
    RequestWanted = true;
}

void AdsController::Flags::OnClosed() {
    RequestWanted = true;
}

void AdsController::Flags::OnPaid(const Ads::AdValue& value) {
    SetAdValue(value);
}

Signal<>& AdsController::EnableButtons() {
    static Signal<> signal;
    return signal;
}

AdsController::Setup AdsController::HouseAds(const Ads::HouseAdSettings& settings,
                                             std::vector<Ads::HouseAdCard> cards,
                                             Events::EventBus* events) {
    Setup setup;
    setup.Screen = std::make_unique<HouseAdScreen>();
    setup.Service = std::make_unique<Ads::HouseAdService>(settings, std::move(cards), *setup.Screen,
                                                          std::make_shared<Ads::ThreadAdWorker>());
    setup.Events = events;
    return setup;
}

AdsController::AdsController(Setup setup)
    : _houseScreen(std::move(setup.Screen)),
      _service(std::move(setup.Service)),
      _rewardedId(std::move(setup.RewardedId)),
      _events(setup.Events) {
    if (!_service) {
        _service = std::make_unique<Ads::NoAdsService>();
    }
}

AdsController::AdsController(bool testAds) {
    if (testAds) {
        _houseScreen = std::make_unique<HouseAdScreen>();
        _service = std::make_unique<Ads::HouseAdService>(
            Ads::HouseAdSettings{0.0, 0.0, kTestAdSeconds}, std::vector<Ads::HouseAdCard>{},
            *_houseScreen, std::make_shared<Ads::InlineAdWorker>());
    } else {
        _service = std::make_unique<Ads::NoAdsService>();
    }
}

AdsController::~AdsController() {
    DestroyAd();
}

void AdsController::Init() {
    if (_houseScreen) {
        _houseScreen->Attach(GetWorld());
    }
    InitializeAds();
}

void AdsController::InitializeAds() {
    if (_isInitialized || _initializeCount >= kInitializeAttempts) {
        return;
    }
    ++_initializeCount;
    _service->Initialize([flags = _flags] { flags->InitializeCompleted = true; });
    Invoke(&AdsController::InitializeAds, kInitializeRetrySeconds);
}

void AdsController::RequestRewardBasedVideo() {
    if (_flags->RewardedRequestWaiting) {
        return;
    }
    DestroyAd();
    _rewardedAd = _service->CreateRewardedAd(_rewardedId);
    _rewardedAd->SetListener(_flags.get());
    // Set before the load: a service may answer inside it.
    _flags->RewardedRequestWaiting = true;
    _rewardedAd->Load();
}

void AdsController::DestroyAd() {
    if (_rewardedAd) {
        _rewardedAd->SetListener(nullptr);
        _rewardedAd.reset();
    }
}

bool AdsController::IsRewardedLoaded() const {
    return _rewardedAd && _rewardedAd->IsLoaded();
}

void AdsController::ShowRewarded(std::function<void()> callback) {
    if (!_rewardedAd) {
        RequestRewardBasedVideo();
        return;
    }
    if (_rewardedAd->IsLoaded()) {
        RewardedWatched = std::move(callback);
        _rewardedAd->Show();
    }
}

void AdsController::Update() {
    if (_flags->InitializeCompleted.exchange(false) && !_isInitialized) {
        RequestRewardBasedVideo();
        _isInitialized = true;
        _initializeCount = 0;
    }
    if (_flags->RequestWanted.exchange(false)) {
        RequestRewardBasedVideo();
    }
    if (_flags->VideoLoaded.exchange(false)) {
        EnableButtons().Emit();
    }
    if (_flags->VideoWatched.exchange(false)) {
        if (RewardedWatched) {
            RewardedWatched();
        }
        if (std::optional<Ads::AdValue> value = _flags->TakeAdValue()) {
            Events::Raise(_events, Events::AdImpression{_service->NetworkName(),
                                                        value->CurrencyCode, value->ValueMicros});
        }
    }
}

void AdsController::OnDisable() {
    CancelInvoke(&AdsController::InitializeAds);
    DestroyAd();
}

}  // namespace Tesk::App
