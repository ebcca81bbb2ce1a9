#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Random.h"
#include "core/util/Expected.h"
#include "services/ads/AdWorker.h"
#include "services/ads/RewardedAdService.h"

namespace Tesk::Ads {

/// One of our own full-screen cards about the game, as the content data lists it.
struct HouseAdCard {
    std::string Id;
    /// Text keys of its title and its line.
    std::string TitleKey;
    std::string TextKey;
    /// The sprite drawn in its middle ("menu/store").
    std::string Art;
    /// The colour role of its band: "gold", "action", "player" or "opponent".
    std::string Accent;
    bool operator==(const HouseAdCard&) const = default;
};

/// The cards of `json` ({"cards": [{"id", "title", "text", "art", "accent"}, ...]}), or why
/// they cannot be read (a card missing a member, an unknown accent, no card at all).
Expected<std::vector<HouseAdCard>> ReadHouseAdCards(std::string_view json);
/// The cards of the content file; the one built-in card (with a warning) when it is missing
/// or broken, so house ads never stop for want of content.
std::vector<HouseAdCard> LoadHouseAdCards(const std::filesystem::path& file);
HouseAdCard BuiltInHouseAdCard();

/// How the house advertisements behave, as a network would.
struct HouseAdSettings {
    /// Seconds a load takes before it answers.
    double LoadSeconds = 1.5;
    /// The chance that a load answers "no advertisement" (0 to 1).
    double FailureRate = 0.1;
    /// Seconds a card stays up before the reward is earned.
    double ShowSeconds = 5.0;
    /// Seed of the draws of failed loads.
    uint64_t Seed = 0x4D05EULL;

    /// The test advertisement: loads at once, never fails, pays after 1 s.
    static HouseAdSettings TestAds() { return {0.0, 0.0, 1.0}; }
};

/// Puts a card on screen for the house advertisements; the app's overlay implements it.
class IHouseAdScreen {
public:
    virtual ~IHouseAdScreen() = default;
    /// Shows `card` for `seconds`, on the main thread; `ended` runs once on the main thread
    /// when it goes: watched to its end (true) or closed before (false). False, and `ended`
    /// never runs, when nothing can be shown now.
    virtual bool Show(const HouseAdCard& card, double seconds,
                      std::function<void(bool watched)> ended) = 0;
};

/// The desktop's ads service: our own cards about the game's features, taken in turn. A load
/// answers after `LoadSeconds`, failing at `FailureRate`; a shown card is up for
/// `ShowSeconds` and pays its reward only when it was not closed before. It earns nothing: each
/// show reports a paid value of 0. Every signal is raised on the worker, as a network's SDK
/// raises them on threads of its own.
class HouseAdService final : public IAdsService {
public:
    static constexpr const char* kNetworkName = "house";

    HouseAdService(HouseAdSettings settings, std::vector<HouseAdCard> cards, IHouseAdScreen& screen,
                   std::shared_ptr<IAdWorker> worker);

    void Initialize(std::function<void()> completed) override;
    std::unique_ptr<IRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    std::string NetworkName() const override { return kNetworkName; }

    const HouseAdSettings& Settings() const { return _settings; }

private:
    friend class HouseAd;

    HouseAdSettings _settings;
    std::vector<HouseAdCard> _cards;
    IHouseAdScreen& _screen;
    std::shared_ptr<IAdWorker> _worker;
    Random _random;
    size_t _nextCard = 0;
};

}  // namespace Tesk::Ads
