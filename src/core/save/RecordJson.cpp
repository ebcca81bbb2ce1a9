#include "core/save/RecordJson.h"

namespace Tesk::Save {
namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

const char* DifficultyName(Difficulty d) {
    switch (d) {
        case Difficulty::Normal:
            return "Normal";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Easy:
            break;
    }
    return "Easy";
}

const char* PlayModeName(PlayMode m) {
    switch (m) {
        case PlayMode::Multi:
            return "Multi";
        case PlayMode::Rooms:
            return "Rooms";
        case PlayMode::Solo:
            break;
    }
    return "Solo";
}

Json Block(const StatsData::StatsHelper& s) {
    Json j;
    j["GamesPlayed"] = s.GamesPlayed;
    j["GameWin"] = s.GameWin;
    j["MaxScore"] = s.MaxScore;
    j["GoldEarned"] = ToJson(s.GoldEarned);
    j["MaxGold"] = ToJson(s.MaxGold);
    return j;
}

}  // namespace

Json ToJson(const InfNumber& value) {
    Json j;
    j["text"] = value.ToString();
    j["exponent"] = value.RawExponent();
    j["precision"] = value.RawPrecision();
    return j;
}

Json ToJson(const SettingsData& r) {
    Json j;
    j["IsNotificationsOn"] = r.IsNotificationsOn;
    j["IsMusicOn"] = r.IsMusicOn;
    j["IsSoundsOn"] = r.IsSoundsOn;
    j["Dirty"] = r.Dirty;
    return j;
}

Json ToJson(const PlayerData& r) {
    Json j;
    j["UserID"] = Text(r.UserID);
    j["Gold"] = ToJson(r.Gold);
    j["Experience"] = r.Experience;
    j["MaxExperience"] = r.MaxExperience;
    j["Level"] = r.Level;
    j["AvatarIndex"] = r.AvatarIndex;
    j["PlayerName"] = r.PlayerName;
    j["Lucky"] = r.Lucky;
    j["TutorialCompleted"] = r.TutorialCompleted;
    j["SignedIn"] = r.SignedIn;
    j["LastHourlyTime"] = r.LastHourlyTime;
    j["DiceAdsWatched"] = r.DiceAdsWatched;
    j["Dirty"] = r.Dirty;
    j["PreferredCountry"] = r.PreferredCountry;
    j["CheckedCountry"] = r.CheckedCountry;
    j["HintsEnabled"] = r.HintsEnabled;
    return j;
}

Json ToJson(const GameData& r) {
    Json j;
    j["Bet"] = ToJson(r.Bet);
    j["RoomId"] = r.RoomId;
    j["Score"] = r.Score;
    j["StartingPlayer"] = r.StartingPlayer;
    j["OpponentAvatarIndex"] = r.OpponentAvatarIndex;
    j["OpponentMale"] = r.OpponentMale;
    j["Reward"] = r.Reward;
    j["OpponentName"] = Text(r.OpponentName);
    j["Diff"] = DifficultyName(r.Diff);
    j["GameYatzyType"] = r.GameYatzyType == YatzyType::Yatzy ? "Yatzy" : "Yahtzee";
    j["PlayModeType"] = PlayModeName(r.PlayModeType);
    j["Dirty"] = r.Dirty;
    return j;
}

Json ToJson(const MinigameData& r) {
    Json j;
    j["Spin"] = r.Spin;
    j["Scratch"] = r.Scratch;
    j["SevenUp"] = r.SevenUp;
    j["LastSpinTime"] = r.LastSpinTime;
    j["LastScratchTime"] = r.LastScratchTime;
    j["LastSevenUpTime"] = r.LastSevenUpTime;
    j["ScratchWatched"] = r.ScratchWatched;
    j["SevenUpWatched"] = r.SevenUpWatched;
    j["SpinWatched"] = r.SpinWatched;
    j["Dirty"] = r.Dirty;
    return j;
}

Json ToJson(const DiceData& r) {
    Json list = Json::array();
    for (const DiceData::DiceSave& d : r.DiceSaveData) {
        Json e;
        e["DiceId"] = d.DiceId;
        e["IsPurchased"] = d.IsPurchased;
        e["IsUsing"] = d.IsUsing;
        e["AdDice"] = d.AdDice;
        list.push_back(std::move(e));
    }
    Json j;
    j["DiceSaveData"] = std::move(list);
    j["DiceInUse"] = r.DiceInUse;
    j["Dirty"] = r.Dirty;
    return j;
}

Json ToJson(const StatsData& r) {
    Json j;
    j["SoloGameStats"] = Block(r.SoloGameStats);
    j["MultiplayerGameStats"] = Block(r.MultiplayerGameStats);
    j["Dirty"] = r.Dirty;
    return j;
}

}  // namespace Tesk::Save
