/*
 * Fills the field structs of RecordGraphs.h with chosen values and turns them into named graphs.
 * Each function builds one record, and AllSamples gathers them, adds the default-valued ones and
 * combines four of them into the cloud copy. The names are the link to the corpus files that the
 * codec test reads. A value changed here therefore no longer matches its stored bytes until both
 * sides change.
 */
#pragma once

// Sample records covering what the save format must carry: null, empty, long and non-ASCII
// strings, big and negative gold, enums, lists whose capacity exceeds their count with short and
// long runs of null slots, a shared gold value and null nested records. They must stay identical
// to the samples of tests/interop/Interop.cs, which Mono writes for the byte comparison.

#include <string>
#include <utility>
#include <vector>

#include "RecordGraphs.h"

namespace Tesk::Save::TestGraphs {

struct Sample {
    std::string Name;
    Nrbf::ObjectPtr Graph;
};

inline PlayerFields SamplePlayer() {
    PlayerFields p;
    p.Gold = {45, 1.2345678901234};
    // Too big for 32 bits, so a member cut to int would show.
    p.Experience = 9876543210123;
    p.MaxExperience = 300;
    p.Level = 100;
    p.AvatarIndex = 7;
    // Holds UTF-8 sequences of two, three and four bytes, so byte count and character count differ
    // in every way.
    p.PlayerName = "J\xC3\xB6ns \xC3\x85kesson \xE2\x9A\x80\xE2\x9A\x85 \xF0\x9F\x8E\xB2";
    p.Lucky = true;
    p.TutorialCompleted = true;
    p.LastHourlyTime = 1718000000.25;
    p.DiceAdsWatched = 3;
    p.PreferredCountry = true;
    p.CheckedCountry = true;
    p.HintsEnabled = false;
    return p;
}

// The cases SamplePlayer leaves out: a user id that is not null, negative gold and experience, and
// a long name.
inline PlayerFields SamplePlayerAlt() {
    PlayerFields p;
    p.UserID = "g0123456789";
    p.Gold = {0, -2.5};
    p.Experience = -1;
    std::string name;
    for (int i = 0; i < 30; ++i) {
        // Each round adds ten bytes, since the accented letter takes two, so 30 rounds give a name
        // of 300 bytes. That is past 127, the most a one-byte length prefix can state.
        name += "Yatzy-" + std::to_string(i % 10) + "\xC3\xA9 ";
    }
    p.PlayerName = name;
    p.Dirty = true;
    return p;
}

inline GameFields SampleGame() {
    GameFields g;
    g.Bet = {4, 2.5};
    g.RoomId = 2;
    g.Score = 250;
    g.StartingPlayer = 1;
    g.OpponentAvatarIndex = 4;
    g.OpponentMale = true;
    g.Reward = 1.5f;
    g.OpponentName = "\xC3\x85sa";
    // All three enums differ from their defaults of 0, 1 and 0, so an enum that was skipped or
    // swapped would be noticed.
    g.Diff = 2;
    g.GameYatzyType = 0;
    g.PlayModeType = 1;
    g.Dirty = true;
    return g;
}

inline MinigameFields SampleMinigame() {
    MinigameFields m;
    m.Spin = -1;
    m.LastSpinTime = 1718000000.5;
    m.LastSevenUpTime = 1.7e9;
    m.ScratchWatched = true;
    m.SpinWatched = true;
    return m;
}

inline DiceFields SampleDice() {
    DiceFields d;
    for (int id = 0; id < 9; ++id) {
        // Dice 0 to 2 are purchased, die 2 is in use, and 1 and 5 are ad dice.
        d.DiceSaveData.Items.push_back(DiceSaveFields{id, id < 3, id == 2, id % 4 == 1});
    }
    // A runtime list that grows by doubling from 4 has 16 slots after nine additions, seven of
    // them null, and has counted nine changes.
    d.DiceSaveData.Capacity = 16;
    d.DiceSaveData.Version = 9;
    d.DiceInUse = 2;
    return d;
}

// Has a null in the middle of the list, between two real dice, which the record reader must
// refuse.
inline DiceFields SampleDiceHoles() {
    DiceFields d;
    d.DiceSaveData.Items = {DiceSaveFields{0, true, true, false}, std::nullopt,
                            DiceSaveFields{5, false, false, true}};
    d.DiceSaveData.Capacity = 4;
    d.DiceSaveData.Version = 3;
    d.Dirty = true;
    return d;
}

inline DiceFields SampleDiceLarge() {
    DiceFields d;
    d.DiceSaveData.Items = {DiceSaveFields{3, true, false, false},
                            DiceSaveFields{4, true, true, false}};
    // Leaves 298 null slots, a run too long for a one-byte count.
    d.DiceSaveData.Capacity = 300;
    d.DiceSaveData.Version = 2;
    d.DiceInUse = 4;
    return d;
}

inline StatsFields SampleStats() {
    StatsFields s;
    s.SoloGameStats =
        StatsHelperFields{12, 7, 312, InfNumberFields{3, 1.25}, InfNumberFields{6, 9.99}};
    // MaxGold repeats the solo value {6, 9.99}, which makes it the candidate for a shared node.
    s.MultiplayerGameStats =
        StatsHelperFields{1000000000000, -3, 0, InfNumberFields{0, 0}, InfNumberFields{6, 9.99}};
    s.Dirty = true;
    return s;
}

inline StatsFields SampleStatsNulls() {
    StatsFields s;
    // The arrow is valid because SoloGameStats holds a default object from the start.
    s.SoloGameStats->GoldEarned = std::nullopt;
    s.MultiplayerGameStats = std::nullopt;
    return s;
}

/// Every sample, named as its file is named on both sides of the interop check.
inline std::vector<Sample> AllSamples(const std::string& library) {
    SettingsFields settings;
    settings.IsMusicOn = false;
    settings.Dirty = true;
    // CloudFields is filled by position: player, minigame, dice, stats. Its parts are built anew,
    // so the cloud graph shares no node with the single samples.
    return {
        {"settings", Graph(settings, library)},
        {"settings_default", Graph(SettingsFields{}, library)},
        {"player", Graph(SamplePlayer(), library)},
        {"player_alt", Graph(SamplePlayerAlt(), library)},
        {"player_default", Graph(PlayerFields{}, library)},
        {"game", Graph(SampleGame(), library)},
        {"game_default", Graph(GameFields{}, library)},
        {"minigame", Graph(SampleMinigame(), library)},
        {"dice", Graph(SampleDice(), library)},
        {"dice_empty", Graph(DiceFields{}, library)},
        {"dice_holes", Graph(SampleDiceHoles(), library)},
        {"dice_large", Graph(SampleDiceLarge(), library)},
        {"stats", Graph(SampleStats(), library)},
        {"stats_nulls", Graph(SampleStatsNulls(), library)},
        {"cloud", Graph(CloudFields{SamplePlayer(), SampleMinigame(), SampleDice(), SampleStats()},
                        library)},
    };
}

}  // namespace Tesk::Save::TestGraphs
