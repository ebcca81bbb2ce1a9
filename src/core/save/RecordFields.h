#pragma once

#include <cstdint>
#include <string_view>

#include "core/save/CloudData.h"
#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"

namespace Tesk::Save {

/// An enumeration member: the runtime's name of its type and how many values it has.
struct EnumField {
    std::string_view TypeName;
    int32_t Count = 0;
};

/// A gold member that the game keeps as one value object wherever it is equal: the writers
/// write equal values of such members as one shared object.
struct SharedField {};

/// The members of each stored class, in the order the files carry them, under the names they
/// carry. This is the one list that the byte writer and reader, the JSON dump and the tests'
/// object graphs all follow.
///
/// `Visit(v, r)` calls `v(name, member)` for each member, or `v(name, member, tag)` when the
/// member needs an `EnumField` or a `SharedField`. It is a template over the record too, so a
/// const record, a mutable one, and any struct with the same member names can be visited.
/// A member whose type has its own `RecordFields` is a nested object of that class; a list
/// holds objects of its element's class.
template <typename Record>
struct RecordFields;

template <>
struct RecordFields<SettingsData> {
    static constexpr std::string_view ClassName = "Tesk.Save.SettingsData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("IsNotificationsOn", r.IsNotificationsOn);
        v("IsMusicOn", r.IsMusicOn);
        v("IsSoundsOn", r.IsSoundsOn);
        v("Dirty", r.Dirty);
    }
};

template <>
struct RecordFields<PlayerData> {
    static constexpr std::string_view ClassName = "Tesk.Save.PlayerData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("UserID", r.UserID);
        v("Gold", r.Gold);
        v("Experience", r.Experience);
        v("MaxExperience", r.MaxExperience);
        v("Level", r.Level);
        v("AvatarIndex", r.AvatarIndex);
        v("PlayerName", r.PlayerName);
        v("Lucky", r.Lucky);
        v("TutorialCompleted", r.TutorialCompleted);
        v("SignedIn", r.SignedIn);
        v("LastHourlyTime", r.LastHourlyTime);
        v("DiceAdsWatched", r.DiceAdsWatched);
        v("Dirty", r.Dirty);
        v("PreferredCountry", r.PreferredCountry);
        v("CheckedCountry", r.CheckedCountry);
        v("HintsEnabled", r.HintsEnabled);
    }
};

template <>
struct RecordFields<GameData> {
    static constexpr std::string_view ClassName = "Tesk.Save.GameData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("Bet", r.Bet);
        v("RoomId", r.RoomId);
        v("Score", r.Score);
        v("StartingPlayer", r.StartingPlayer);
        v("OpponentAvatarIndex", r.OpponentAvatarIndex);
        v("OpponentMale", r.OpponentMale);
        v("Reward", r.Reward);
        v("OpponentName", r.OpponentName);
        v("Diff", r.Diff, EnumField{"Difficulty", 3});
        v("GameYatzyType", r.GameYatzyType, EnumField{"YatzyType", 2});
        v("PlayModeType", r.PlayModeType, EnumField{"PlayMode", 3});
        v("Dirty", r.Dirty);
    }
};

template <>
struct RecordFields<MinigameData> {
    static constexpr std::string_view ClassName = "Tesk.Save.MinigameData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("Spin", r.Spin);
        v("Scratch", r.Scratch);
        v("SevenUp", r.SevenUp);
        v("LastSpinTime", r.LastSpinTime);
        v("LastScratchTime", r.LastScratchTime);
        v("LastSevenUpTime", r.LastSevenUpTime);
        v("ScratchWatched", r.ScratchWatched);
        v("SevenUpWatched", r.SevenUpWatched);
        v("SpinWatched", r.SpinWatched);
        v("Dirty", r.Dirty);
    }
};

template <>
struct RecordFields<DiceData::DiceSave> {
    static constexpr std::string_view ClassName = "Tesk.Save.DiceData+DiceSave";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("DiceId", r.DiceId);
        v("IsPurchased", r.IsPurchased);
        v("IsUsing", r.IsUsing);
        v("AdDice", r.AdDice);
    }
};

template <>
struct RecordFields<DiceData> {
    static constexpr std::string_view ClassName = "Tesk.Save.DiceData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("DiceSaveData", r.DiceSaveData);
        v("DiceInUse", r.DiceInUse);
        v("Dirty", r.Dirty);
    }
};

template <>
struct RecordFields<StatsData::StatsHelper> {
    static constexpr std::string_view ClassName = "Tesk.Save.StatsData+StatsHelper";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("GamesPlayed", r.GamesPlayed);
        v("GameWin", r.GameWin);
        v("MaxScore", r.MaxScore);
        v("GoldEarned", r.GoldEarned);
        v("MaxGold", r.MaxGold, SharedField{});
    }
};

template <>
struct RecordFields<StatsData> {
    static constexpr std::string_view ClassName = "Tesk.Save.StatsData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("SoloGameStats", r.SoloGameStats);
        v("MultiplayerGameStats", r.MultiplayerGameStats);
        v("Dirty", r.Dirty);
    }
};

template <>
struct RecordFields<CloudData> {
    static constexpr std::string_view ClassName = "Tesk.Save.CloudData";
    template <typename V, typename R>
    static void Visit(V& v, R& r) {
        v("PlayerData", r.PlayerData);
        v("MinigameData", r.MinigameData);
        v("DiceData", r.DiceData);
        v("StatsData", r.StatsData);
    }
};

/// Whether `T` is a stored class with a member list.
template <typename T>
concept StoredClass = requires {
    RecordFields<T>::ClassName;
};

}  // namespace Tesk::Save
