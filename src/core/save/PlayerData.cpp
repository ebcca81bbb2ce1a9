#include "core/save/PlayerData.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace Tesk::Save {
namespace {

// The analytics calls carry 32-bit amounts; a change beyond that range is reported clamped
// and never disturbs the change of gold itself.
int32_t ReportedAmount(const InfNumber& amount) {
    try {
        if (amount < InfNumber(static_cast<double>(std::numeric_limits<int32_t>::min()))) {
            return std::numeric_limits<int32_t>::min();
        }
        return InfNumber::ToInt(amount);
    } catch (const InfNumberError&) {
        return std::numeric_limits<int32_t>::max();
    }
}

}  // namespace

PlayerData::PlayerData() {
    SetMaxExp();
}

Signal<>& PlayerData::GoldChanged() {
    static Signal<> signal;
    return signal;
}
Signal<>& PlayerData::ExpChanged() {
    static Signal<> signal;
    return signal;
}
Signal<>& PlayerData::AvatarChanged() {
    static Signal<> signal;
    return signal;
}

int64_t PlayerData::MaxExperienceFor(int32_t level) {
    const double m = level <= 1 ? 20.0 : level <= 4 ? 25.0 : 30.0;
    return static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(level)) * m));
}

void PlayerData::SetName(std::string name) {
    PlayerName = std::move(name);
    Dirty = true;
}

void PlayerData::SetHintsEnabled(bool enabled) {
    HintsEnabled = enabled;
    Dirty = true;
}

void PlayerData::SetLastHourlyTime(double seconds) {
    LastHourlyTime = seconds;
    Dirty = true;
}

void PlayerData::CountDiceAdWatched() {
    DiceAdsWatched += 1;
    Dirty = true;
}

void PlayerData::CompleteTutorial() {
    TutorialCompleted = true;
    Dirty = true;
}

void PlayerData::SetMaxExp() {
    MaxExperience = MaxExperienceFor(Level);
}

void PlayerData::ChangeGold(const InfNumber& amount, Analytics::ItemTypes type) {
    Dirty = true;
    Gold = Gold + amount;
    GoldChanged().Emit();

    const int32_t n = ReportedAmount(amount);
    auto& analytics = Analytics::AnalyticsSink::Current();
    if (!amount.IsNegative()) {
        analytics.SendMoneyEarnEvent(type, Analytics::Currency::Gold, n);
        analytics.SendResourcesEvent(Analytics::ResourceFlow::Source, "Gold", static_cast<float>(n),
                                     "General", "Gold");
    } else {
        const int64_t spent = -static_cast<int64_t>(n);
        analytics.SendMoneySpendEvent(type, Analytics::Currency::Gold, static_cast<double>(spent));
        analytics.SendResourcesEvent(Analytics::ResourceFlow::Sink, "Gold",
                                     static_cast<float>(spent), "General", "Gold");
    }
}

void PlayerData::ChangeExp(int64_t amount) {
    Dirty = true;
    Experience += amount;
    ExpChanged().Emit();
    CheckLevelUp();
}

void PlayerData::CheckLevelUp() {
    if (Experience < MaxExperience) {
        return;
    }
    Experience -= MaxExperience;
    Level += 1;
    Dirty = true;
    SetMaxExp();
    auto& analytics = Analytics::AnalyticsSink::Current();
    analytics.SendCustomEvent("level_up", "current_level", "", Analytics::kNoDouble, Level);
    analytics.SendDesignEvent("LevelUp:Level_" + std::to_string(Level), -1.0f);
}

void PlayerData::ChangeAvatar(int32_t avatarIndex) {
    AvatarIndex = avatarIndex;
    Dirty = true;
    AvatarChanged().Emit();
}

void PlayerData::InvokeAll() {
    ExpChanged().Emit();
    GoldChanged().Emit();
}

}  // namespace Tesk::Save
