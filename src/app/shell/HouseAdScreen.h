#pragma once

#include "services/ads/HouseAds.h"

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

/// Puts the house advertisements' cards on screen: a full-screen overlay ("HouseAd") on the
/// current scene with the card's art, title and line, a countdown ring and a close button.
/// It joins the scene's overlay stack, so the back key closes it too; closed before the
/// countdown ends, or taken down with its scene, it pays nothing. The countdown runs on
/// unscaled game time, so a paused match does not hold it.
class HouseAdScreen final : public Ads::IHouseAdScreen {
public:
    static constexpr const char* kRootName = "HouseAd";

    /// The world cards are shown in; nothing is shown before.
    void Attach(Engine::World& world) { _world = &world; }

    bool Show(const Ads::HouseAdCard& card, double seconds,
              std::function<void(bool watched)> ended) override;

private:
    Engine::World* _world = nullptr;
};

}  // namespace Tesk::App
