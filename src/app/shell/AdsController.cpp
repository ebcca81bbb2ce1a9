#include "app/shell/AdsController.h"

#include "app/ui/SceneKit.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {
namespace {

// Above every scene's popups and the tutorial's shade.
constexpr int32_t kOverlayOrder = 1000;
constexpr std::string_view kOverlayName = "TestAdOverlay";

}  // namespace

Signal<>& AdsController::EnableButtons() {
    static Signal<> signal;
    return signal;
}

AdsController::AdsController(bool testAds) {
    if (testAds) {
        auto testAd = std::make_unique<Ads::TestRewardedAd>();
        _testAd = testAd.get();
        _service = std::move(testAd);
    } else {
        _service = std::make_unique<Ads::NoRewardedAds>();
    }
}

void AdsController::Init() {
    _events[0] = _service->Loaded.Connect([this] { _videoLoaded = true; });
    _events[1] = _service->Opening.Connect([this] {
        _showing = true;
        if (_testAd != nullptr) {
            SetOverlayShown(true);
            Invoke(&AdsController::EndTestAd, kTestAdSeconds);
        }
    });
    _events[2] = _service->RewardEarned.Connect([this] { _videoWatched = true; });
    _events[3] = _service->Closed.Connect([this] {
        _showing = false;
        if (_testAd != nullptr) {
            SetOverlayShown(false);
        }
        // The next advertisement is asked for as soon as this one has closed.
        _service->Load();
    });
    _service->Initialize();
    _service->Load();
}

bool AdsController::IsRewardedLoaded() const {
    return _service->IsLoaded() && !_showing;
}

void AdsController::ShowRewarded(std::function<void()> callback) {
    if (!IsRewardedLoaded()) {
        return;
    }
    RewardedWatched = std::move(callback);
    _service->Show();
}

void AdsController::EndTestAd() {
    _testAd->Finish();
}

void AdsController::Update() {
    if (_videoLoaded) {
        _videoLoaded = false;
        EnableButtons().Emit();
    }
    if (_videoWatched) {
        _videoWatched = false;
        if (RewardedWatched) {
            RewardedWatched();
        }
    }
}

void AdsController::OnDisable() {
    // An advertisement cut short pays nothing.
    if (_showing && _testAd != nullptr) {
        CancelInvoke();
        _testAd->Abort();
    }
}

void AdsController::SetOverlayShown(bool shown) {
    // Looked up each time: at teardown the overlay may be gone before this object.
    Engine::GameObject* overlay = GetWorld().Find(std::string(kOverlayName));
    if (overlay == nullptr) {
        if (!shown) {
            return;
        }
        using namespace App::SceneKit;
        Engine::World& world = GetWorld();
        Engine::GameObject& root = MakeCanvas(world);
        root.SetName(std::string(kOverlayName));
        root.DontDestroyOnLoad();
        root.GetComponent<UI::Canvas>()->SortingOrder = kOverlayOrder;
        AddImage(MakeStretched(world, root, "Shade"), "").Color =
            Engine::Color(0.05f, 0.05f, 0.08f, 0.92f);
        AddText(MakeElement(world, root, "Text", {0, 0}, {900, 200}), "Test advertisement", 64.0f);
        overlay = &root;
    }
    overlay->SetActive(shown);
}

}  // namespace Tesk::App
