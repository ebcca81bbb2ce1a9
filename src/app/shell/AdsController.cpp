#include "app/shell/AdsController.h"

#include "app/ui/SceneKit.h"
#include "engine/ui/RectTransform.h"

namespace Tesk {
namespace {

// Above every scene's popups and the tutorial's shade.
constexpr int32_t kOverlayOrder = 1000;
constexpr std::string_view kOverlayName = "TestAdOverlay";

}  // namespace

Signal<>& AdsController::EnableButtons() {
    static Signal<> signal;
    return signal;
}

void AdsController::Init() {
    if (_testAds) {
        _loaded = true;
        _videoLoaded = true;
    }
}

bool AdsController::IsRewardedLoaded() const {
    return _loaded && !_showing;
}

void AdsController::ShowRewarded(std::function<void()> callback) {
    if (!IsRewardedLoaded()) {
        return;
    }
    RewardedWatched = std::move(callback);
    _showing = true;
    _loaded = false;
    SetOverlayShown(true);
    Invoke(&AdsController::EndTestAd, kTestAdSeconds);
}

void AdsController::EndTestAd() {
    _showing = false;
    SetOverlayShown(false);
    _videoWatched = true;
    // The next advertisement is asked for as soon as the reward is earned.
    _loaded = true;
    _videoLoaded = true;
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
    if (_showing) {
        CancelInvoke();
        _showing = false;
        _loaded = _testAds;
        SetOverlayShown(false);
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

}  // namespace Tesk
