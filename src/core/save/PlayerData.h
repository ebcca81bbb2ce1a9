#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/math/InfNumber.h"
#include "core/signal/Signal.h"

namespace Tesk::Save {

/// The player's progress: gold, experience and level, name and avatar, and the flags of the
/// services. Every change made through its operations sets `Dirty`; the class-level events
/// outlive any one record, so screens keep their subscriptions across a cloud load.
class PlayerData {
public:
    PlayerData();

    /// The games-service account this record came from or went to; none until then.
    std::optional<std::string> UserID;
    InfNumber Gold{5000.0};
    int64_t Experience = 0;
    int64_t MaxExperience = 20;
    int32_t Level = 1;
    int32_t AvatarIndex = 0;
    std::string PlayerName = "Name";
    bool Lucky = false;
    bool TutorialCompleted = false;
    bool SignedIn = false;
    /// Seconds since 1970-01-01 UTC of the last hourly-gift claim.
    double LastHourlyTime = 0;
    int32_t DiceAdsWatched = 0;
    bool Dirty = false;
    bool PreferredCountry = false;
    bool CheckedCountry = false;
    bool HintsEnabled = true;

    static Signal<>& GoldChanged();
    static Signal<>& ExpChanged();
    static Signal<>& AvatarChanged();

    /// Adds a signed amount of gold (negative to spend) and raises it with `type` as reason.
    void ChangeGold(const InfNumber& amount, Analytics::ItemTypes type);
    /// Adds experience; promotes at most one level per call.
    void ChangeExp(int64_t amount);
    void ChangeExp(int32_t amount) { ChangeExp(static_cast<int64_t>(amount)); }
    void ChangeAvatar(int32_t avatarIndex);
    void SetName(std::string name);
    void SetHintsEnabled(bool enabled);
    /// Records an hourly-gift claim (or clears an unreadable one) at `seconds` since 1970 UTC.
    void SetLastHourlyTime(double seconds);
    /// Counts one rewarded ad watched towards the ad skins.
    void CountDiceAdWatched();
    void CompleteTutorial();
    /// Raises `ExpChanged`, then `GoldChanged`, for screens to refresh after a replacement.
    void InvokeAll();

    /// The experience that completes `level`.
    static int64_t MaxExperienceFor(int32_t level);

    /// Where the record raises its changes of gold and level and the ads watched (the
    /// store's bus); none, the default, raises nothing. Not stored.
    void AttachEvents(Events::EventBus* bus) { _events = bus; }

private:
    Events::EventBus* _events = nullptr;

    void SetMaxExp();
    void CheckLevelUp();
};

}  // namespace Tesk::Save
