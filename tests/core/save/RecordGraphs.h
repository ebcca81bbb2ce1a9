#pragma once

// The six save records and the cloud copy as object graphs, built field by field in the order,
// with the names and the types the save files carry. Plain field structs stand in for the records
// until the records map themselves to graphs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::TestGraphs {

namespace Nrbf = Tesk::Save::Nrbf;

/// The library name our files carry.
inline const std::string kLibrary =
    "YatzyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct InfNumberFields {
    double Exponent = 0;
    double Precision = 0;

    bool operator==(const InfNumberFields&) const = default;
};

struct SettingsFields {
    bool IsNotificationsOn = true;
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool Dirty = false;
};

struct PlayerFields {
    std::optional<std::string> UserID;
    InfNumberFields Gold{3, 5};
    std::int64_t Experience = 0;
    std::int64_t MaxExperience = 20;
    std::int32_t Level = 1;
    std::int32_t AvatarIndex = 0;
    std::optional<std::string> PlayerName = "Name";
    bool Lucky = false;
    bool TutorialCompleted = false;
    bool SignedIn = false;
    double LastHourlyTime = 0;
    std::int32_t DiceAdsWatched = 0;
    bool Dirty = false;
    bool PreferredCountry = false;
    bool CheckedCountry = false;
    bool HintsEnabled = true;
};

struct GameFields {
    InfNumberFields Bet{1, 1};
    std::int32_t RoomId = 0;
    std::int32_t Score = 0;
    std::int32_t StartingPlayer = 0;
    std::int32_t OpponentAvatarIndex = 0;
    bool OpponentMale = false;
    float Reward = 0;
    std::optional<std::string> OpponentName;
    std::int32_t Diff = 0;           // Difficulty
    std::int32_t GameYatzyType = 1;  // YatzyType, Yahtzee
    std::int32_t PlayModeType = 0;   // PlayMode
    bool Dirty = false;
};

struct MinigameFields {
    std::int32_t Spin = 1;
    std::int32_t Scratch = 2;
    std::int32_t SevenUp = 5;
    double LastSpinTime = 0;
    double LastScratchTime = 0;
    double LastSevenUpTime = 0;
    bool ScratchWatched = false;
    bool SevenUpWatched = false;
    bool SpinWatched = false;
    bool Dirty = false;
};

struct DiceSaveFields {
    std::int32_t DiceId = 0;
    bool IsPurchased = false;
    bool IsUsing = false;
    bool AdDice = false;
};

struct DiceFields {
    std::vector<std::optional<DiceSaveFields>> DiceSaveData;  // an empty entry is a null entry
    std::int32_t Capacity = 0;
    std::int32_t Version = 0;
    std::int32_t DiceInUse = 0;
    bool Dirty = false;
};

struct StatsHelperFields {
    std::int64_t GamesPlayed = 0;
    std::int64_t GameWin = 0;
    std::int64_t MaxScore = 0;
    std::optional<InfNumberFields> GoldEarned = InfNumberFields{};
    std::optional<InfNumberFields> MaxGold = InfNumberFields{};
};

struct StatsFields {
    std::optional<StatsHelperFields> SoloGameStats = StatsHelperFields{};
    std::optional<StatsHelperFields> MultiplayerGameStats = StatsHelperFields{};
    bool Dirty = false;
};

struct CloudFields {
    PlayerFields PlayerData;
    MinigameFields MinigameData;
    DiceFields DiceData;
    StatsFields StatsData;
};

inline Nrbf::TypeRef Type(std::string name, const std::string& library) {
    return {std::move(name), library};
}

inline Nrbf::String Text(const std::optional<std::string>& text) {
    return {text};
}

inline Nrbf::ObjectPtr InfNumberGraph(const InfNumberFields& value, const std::string& library) {
    Nrbf::Object object{"InfNumber", library, {}};
    object.Add("_exponent", value.Exponent).Add("_precision", value.Precision);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::Value InfNumberValue(const std::optional<InfNumberFields>& value,
                                  const std::string& library) {
    if (!value) {
        return Nrbf::Null{Type("InfNumber", library)};
    }
    return InfNumberGraph(*value, library);
}

inline Nrbf::Value EnumValue(const char* name, std::int32_t value, const std::string& library) {
    return Nrbf::Enum{Type(name, library), value};
}

inline Nrbf::ObjectPtr SettingsGraph(const SettingsFields& s, const std::string& library) {
    Nrbf::Object object{"Tesk.Save.SettingsData", library, {}};
    object.Add("IsNotificationsOn", s.IsNotificationsOn)
        .Add("IsMusicOn", s.IsMusicOn)
        .Add("IsSoundsOn", s.IsSoundsOn)
        .Add("Dirty", s.Dirty);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::ObjectPtr PlayerGraph(const PlayerFields& p, const std::string& library) {
    Nrbf::Object object{"Tesk.Save.PlayerData", library, {}};
    object.Add("UserID", Text(p.UserID))
        .Add("Gold", InfNumberGraph(p.Gold, library))
        .Add("Experience", p.Experience)
        .Add("MaxExperience", p.MaxExperience)
        .Add("Level", p.Level)
        .Add("AvatarIndex", p.AvatarIndex)
        .Add("PlayerName", Text(p.PlayerName))
        .Add("Lucky", p.Lucky)
        .Add("TutorialCompleted", p.TutorialCompleted)
        .Add("SignedIn", p.SignedIn)
        .Add("LastHourlyTime", p.LastHourlyTime)
        .Add("DiceAdsWatched", p.DiceAdsWatched)
        .Add("Dirty", p.Dirty)
        .Add("PreferredCountry", p.PreferredCountry)
        .Add("CheckedCountry", p.CheckedCountry)
        .Add("HintsEnabled", p.HintsEnabled);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::ObjectPtr GameGraph(const GameFields& g, const std::string& library) {
    Nrbf::Object object{"Tesk.Save.GameData", library, {}};
    object.Add("Bet", InfNumberGraph(g.Bet, library))
        .Add("RoomId", g.RoomId)
        .Add("Score", g.Score)
        .Add("StartingPlayer", g.StartingPlayer)
        .Add("OpponentAvatarIndex", g.OpponentAvatarIndex)
        .Add("OpponentMale", g.OpponentMale)
        .Add("Reward", g.Reward)
        .Add("OpponentName", Text(g.OpponentName))
        .Add("Diff", EnumValue("Difficulty", g.Diff, library))
        .Add("GameYatzyType", EnumValue("YatzyType", g.GameYatzyType, library))
        .Add("PlayModeType", EnumValue("PlayMode", g.PlayModeType, library))
        .Add("Dirty", g.Dirty);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::ObjectPtr MinigameGraph(const MinigameFields& m, const std::string& library) {
    Nrbf::Object object{"Tesk.Save.MinigameData", library, {}};
    object.Add("Spin", m.Spin)
        .Add("Scratch", m.Scratch)
        .Add("SevenUp", m.SevenUp)
        .Add("LastSpinTime", m.LastSpinTime)
        .Add("LastScratchTime", m.LastScratchTime)
        .Add("LastSevenUpTime", m.LastSevenUpTime)
        .Add("ScratchWatched", m.ScratchWatched)
        .Add("SevenUpWatched", m.SevenUpWatched)
        .Add("SpinWatched", m.SpinWatched)
        .Add("Dirty", m.Dirty);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::ObjectPtr DiceGraph(const DiceFields& d, const std::string& library) {
    Nrbf::ObjectList list{Type("Tesk.Save.DiceData+DiceSave", library), {}, d.Capacity, d.Version};
    for (const std::optional<DiceSaveFields>& entry : d.DiceSaveData) {
        if (!entry) {
            list.Items.push_back(nullptr);
            continue;
        }
        Nrbf::Object die{"Tesk.Save.DiceData+DiceSave", library, {}};
        die.Add("DiceId", entry->DiceId)
            .Add("IsPurchased", entry->IsPurchased)
            .Add("IsUsing", entry->IsUsing)
            .Add("AdDice", entry->AdDice);
        list.Items.push_back(Nrbf::Share(std::move(die)));
    }
    Nrbf::Object object{"Tesk.Save.DiceData", library, {}};
    object.Add("DiceSaveData", Nrbf::Share(std::move(list)))
        .Add("DiceInUse", d.DiceInUse)
        .Add("Dirty", d.Dirty);
    return Nrbf::Share(std::move(object));
}

// The game keeps both blocks' MaxGold as one value, so equal values become one shared node.
inline Nrbf::ObjectPtr StatsGraph(const StatsFields& s, const std::string& library) {
    const char* helperName = "Tesk.Save.StatsData+StatsHelper";
    std::optional<InfNumberFields> sharedValue;
    Nrbf::ObjectPtr shared;
    auto helper = [&](const std::optional<StatsHelperFields>& h) -> Nrbf::Value {
        if (!h) {
            return Nrbf::Null{Type(helperName, library)};
        }
        Nrbf::Value maxGold = InfNumberValue(h->MaxGold, library);
        if (h->MaxGold && sharedValue == h->MaxGold) {
            maxGold = shared;
        } else if (h->MaxGold) {
            sharedValue = h->MaxGold;
            shared = std::get<Nrbf::ObjectPtr>(maxGold);
        }
        Nrbf::Object object{helperName, library, {}};
        object.Add("GamesPlayed", h->GamesPlayed)
            .Add("GameWin", h->GameWin)
            .Add("MaxScore", h->MaxScore)
            .Add("GoldEarned", InfNumberValue(h->GoldEarned, library))
            .Add("MaxGold", maxGold);
        return Nrbf::Share(std::move(object));
    };
    Nrbf::Object object{"Tesk.Save.StatsData", library, {}};
    object.Add("SoloGameStats", helper(s.SoloGameStats))
        .Add("MultiplayerGameStats", helper(s.MultiplayerGameStats))
        .Add("Dirty", s.Dirty);
    return Nrbf::Share(std::move(object));
}

inline Nrbf::ObjectPtr CloudGraph(const CloudFields& c, const std::string& library) {
    Nrbf::Object object{"Tesk.Save.CloudData", library, {}};
    object.Add("PlayerData", PlayerGraph(c.PlayerData, library))
        .Add("MinigameData", MinigameGraph(c.MinigameData, library))
        .Add("DiceData", DiceGraph(c.DiceData, library))
        .Add("StatsData", StatsGraph(c.StatsData, library));
    return Nrbf::Share(std::move(object));
}

}  // namespace Tesk::Save::TestGraphs
