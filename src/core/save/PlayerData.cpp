#include "core/save/PlayerData.h"

#include <cmath>
#include <string>
#include <utility>

namespace Tesk::Save {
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
    Events::Raise(_events, Events::AdWatched{Events::AdPlacement::DiceSkin});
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

    Events::Raise(_events, Events::GoldChanged{type, amount});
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
    Events::Raise(_events, Events::LevelUp{Level});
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
