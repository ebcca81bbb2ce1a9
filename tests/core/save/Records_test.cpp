/*
 * Checks how the records behave in memory: their first values, the arithmetic of their changes,
 * and who is told about them. A change can show in three ways: in the record's `Dirty` flag, in a
 * signal reached through the class, and in an event on the bus attached to that one object. The
 * tests set fields directly to prepare a state, clear `Dirty` or the raised events where an
 * earlier step has set them, and then make the change they are about. The room lookup also needs a
 * configuration table, which is built in the test.
 */
#include <gtest/gtest.h>

#include "core/config/Configs.h"

#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"
#include "support/RecordingEvents.h"

namespace Tesk::Save {
namespace {

using Raised = std::vector<Events::GameEvent>;
using Testing::RecordingEvents;

TEST(RecordsTest, DefaultsOfAFirstRecord) {
    const PlayerData player;
    EXPECT_EQ(player.Gold.ToString(), "5K");
    EXPECT_EQ(player.Level, 1);
    EXPECT_EQ(player.Experience, 0);
    // The same limit that the level curve gives for level 1.
    EXPECT_EQ(player.MaxExperience, 20);
    EXPECT_FALSE(player.UserID.has_value());
    EXPECT_EQ(player.PlayerName, "Name");
    EXPECT_TRUE(player.HintsEnabled);
    const MinigameData minigames;
    EXPECT_EQ(minigames.Spin, 1);
    EXPECT_EQ(minigames.Scratch, 2);
    EXPECT_EQ(minigames.SevenUp, 5);
    const SettingsData settings;
    EXPECT_TRUE(settings.IsMusicOn && settings.IsSoundsOn && settings.IsNotificationsOn);
    const GameData game;
    EXPECT_EQ(game.GameYatzyType, YatzyType::Yahtzee);
    EXPECT_EQ(game.PlayModeType, PlayMode::Solo);
    EXPECT_EQ(game.Diff, Difficulty::Easy);
    EXPECT_EQ(game.Bet.ToString(), "10");
}

TEST(RecordsTest, LevelCurve) {
    // Pairs of a level and the experience needed to leave it. The steps are uneven (6 from level 3
    // to 4, then 18 to level 5), so a value between two rows cannot be read off its neighbours.
    const std::pair<int32_t, int64_t> table[] = {{1, 20},   {2, 36},   {3, 44},   {4, 50}, {5, 68},
                                                 {6, 74},   {7, 80},   {8, 85},   {9, 90}, {10, 95},
                                                 {20, 135}, {50, 213}, {100, 300}};
    for (auto [level, max] : table) {
        EXPECT_EQ(PlayerData::MaxExperienceFor(level), max) << "level " << level;
    }
}

TEST(RecordsTest, ExperiencePromotesOneLevelPerCall) {
    RecordingEvents events;
    PlayerData player;
    player.AttachEvents(&events.Bus);
    int expChanged = 0;
    // The signal belongs to the class, not to `player`, so a change to another PlayerData would
    // count as well. That is why the count is checked before `exact` gains experience.
    auto connection = PlayerData::ExpChanged().Connect([&] { ++expChanged; });
    // 200 less the 20 for level 1 leaves 180 at level 2. That is more than the next limit of 36,
    // yet the call stops after one level.
    player.ChangeExp(int64_t{200});
    EXPECT_EQ(player.Level, 2);
    EXPECT_EQ(player.Experience, 180);
    EXPECT_EQ(player.MaxExperience, 36);
    // Adding nothing still runs the promotion check: 180 less 36 leaves 144 at level 3.
    player.ChangeExp(0);
    EXPECT_EQ(player.Level, 3);
    EXPECT_EQ(player.Experience, 144);
    EXPECT_EQ(expChanged, 2);
    EXPECT_TRUE(player.Dirty);
    EXPECT_EQ(events.Raised, (Raised{Events::LevelUp{2}, Events::LevelUp{3}}));

    PlayerData exact;
    exact.ChangeExp(20);  // reaching the requirement exactly promotes
    EXPECT_EQ(exact.Level, 2);
    EXPECT_EQ(exact.Experience, 0);
}

TEST(RecordsTest, GoldChangesRaiseIncomeAndSpending) {
    RecordingEvents events;
    PlayerData player;
    player.AttachEvents(&events.Bus);
    int goldChanged = 0;
    auto connection = PlayerData::GoldChanged().Connect([&] { ++goldChanged; });
    // A change of zero is still signalled and raised, so listeners must cope with an amount of 0.
    player.ChangeGold(InfNumber(0.0), Analytics::ItemTypes::HourlyGift);
    player.ChangeGold(InfNumber(-1500.0), Analytics::ItemTypes::Dice);
    EXPECT_EQ(player.Gold.ToString(), "3.5K");
    EXPECT_EQ(goldChanged, 2);
    EXPECT_EQ(events.Raised,
              (Raised{Events::GoldChanged{Analytics::ItemTypes::HourlyGift, InfNumber(0.0)},
                      Events::GoldChanged{Analytics::ItemTypes::Dice, InfNumber(-1500.0)}}));

    // Amounts beyond 32 bits still change the balance and are raised whole.
    events.Raised.clear();
    // With two arguments the exponent comes first: 3 times 10^12. The 3,500 already there is too
    // small to show in "3T".
    player.ChangeGold(InfNumber(12.0, 3.0), Analytics::ItemTypes::EndGame);
    EXPECT_EQ(player.Gold.ToString(), "3T");
    EXPECT_EQ(events.Raised,
              (Raised{Events::GoldChanged{Analytics::ItemTypes::EndGame, InfNumber(12.0, 3.0)}}));

    // The dice store's ads count towards the ad skins and are raised as watched.
    events.Raised.clear();
    player.CountDiceAdWatched();
    EXPECT_EQ(player.DiceAdsWatched, 1);
    EXPECT_EQ(events.Raised, (Raised{Events::AdWatched{Events::AdPlacement::DiceSkin}}));

    // A record without a bus (a tool's, a copy outside the store) raises nothing.
    PlayerData alone;
    // These changes reach no bus, so the one event still counted is the watched ad from above.
    alone.ChangeGold(InfNumber(5.0), Analytics::ItemTypes::HourlyGift);
    alone.ChangeExp(100);
    EXPECT_EQ(events.Raised.size(), 1u);
}

TEST(RecordsTest, TicketsHaveNoLowerBoundAndSetOnlyRaises) {
    RecordingEvents events;
    MinigameData minigames;
    minigames.AttachEvents(&events.Bus);
    // Set on the field directly, so neither a signal nor an event comes from the preparation.
    minigames.Scratch = 0;
    int scratches = 0, sevenUps = 0;
    auto a = MinigameData::ScratchesChanged().Connect([&] { ++scratches; });
    auto b = MinigameData::SevenUpChanged().Connect([&] { ++sevenUps; });
    minigames.ChangeScratches(-1);
    EXPECT_EQ(minigames.Scratch, -1);
    // The event carries the change and not the new count: spins start at 1 and become 3, but 2 is
    // raised.
    minigames.ChangeSpins(2);
    EXPECT_EQ(events.Raised, (Raised{Events::TicketsChanged{MiniGameType::Scratch, -1},
                                     Events::TicketsChanged{MiniGameType::Spin, 2}}));

    minigames.SevenUp = 7;
    minigames.Dirty = false;
    // 5 is below the 7 held, so nothing happens at all: no new count, no `Dirty`, no signal.
    minigames.SetSevenUp(5);
    EXPECT_EQ(minigames.SevenUp, 7);
    EXPECT_FALSE(minigames.Dirty);
    EXPECT_EQ(sevenUps, 0);
    // From -1 up to 3 is a change of 4, which is the amount raised; it is also the second scratch
    // signal after the -1 above.
    minigames.SetScratches(3);
    EXPECT_EQ(minigames.Scratch, 3);
    EXPECT_EQ(scratches, 2);
    EXPECT_EQ(events.Raised.back(),
              Events::GameEvent(Events::TicketsChanged{MiniGameType::Scratch, 4}));
    EXPECT_EQ(minigames.GetRemaining(MiniGameType::None), 0);
    EXPECT_EQ(minigames.GetRemaining(MiniGameType::SevenUp), 7);
}

TEST(RecordsTest, DiceSelectionAndUnknownIds) {
    RecordingEvents events;
    DiceData dice;
    dice.AttachEvents(&events.Bus);
    // Die 1 is owned and in use, die 2 is an ad die, and die 5 is neither. `DiceInUse` repeats
    // which one is in use and has to be set to match.
    dice.DiceSaveData = {{1, true, true, false}, {2, false, false, true}, {5, false, false, false}};
    dice.DiceInUse = 1;

    PlayerData payer;
    const std::string gold = payer.Gold.ToString();
    // The record has no die 9, so the purchase ends before any gold, flag or event is touched.
    dice.PurchaseDice(9, InfNumber(100.0), payer);
    EXPECT_FALSE(dice.Dirty);
    EXPECT_TRUE(events.Raised.empty());
    EXPECT_EQ(payer.Gold.ToString(), gold) << "nothing bought, nothing paid";

    // An ad die costs no gold.
    dice.PurchaseDice(2, InfNumber(3.0), payer);
    EXPECT_TRUE(dice.GetDice(2)->IsPurchased);
    EXPECT_EQ(events.Raised, (Raised{Events::DiceBought{2}}));
    EXPECT_EQ(payer.Gold.ToString(), gold);

    // Selecting moves the flag from die 1 to die 5 without looking at ownership: die 5 has not
    // been bought.
    dice.SelectDice(5);
    EXPECT_EQ(dice.DiceInUse, 5);
    EXPECT_TRUE(dice.GetDice(5)->IsUsing);
    EXPECT_FALSE(dice.GetDice(1)->IsUsing);

    dice.Dirty = false;
    // An id the record lacks still clears the flag on the dice and marks the record dirty, while
    // `DiceInUse` keeps its last value of 5.
    dice.SelectDice(42);
    EXPECT_EQ(dice.DiceInUse, 5);
    EXPECT_TRUE(dice.Dirty);
    for (const auto& d : dice.DiceSaveData) {
        EXPECT_FALSE(d.IsUsing);
    }
    // An unknown id gives a null pointer, so callers have to check before using the result.
    EXPECT_EQ(dice.GetDice(42), nullptr);
}

// A skin bought before the record knew it joins in id order, once: the store's list is read in
// id order, and a second entry would let a purchase and a selection part ways.
TEST(RecordsTest, ASkinTheRecordLacksJoinsInIdOrderOnce) {
    DiceData dice;
    dice.DiceSaveData = {{1, true, true, false}, {2, false, false, true}, {5, false, false, false}};
    // The second argument ends up as the ad flag, the last field; a joined die starts neither
    // owned nor in use. Id 3 goes between 2 and 5, and 9 goes to the end.
    dice.AddDice(3, true);
    dice.AddDice(9, false);
    EXPECT_TRUE(dice.Dirty);
    EXPECT_EQ(dice.DiceSaveData, (std::vector<DiceData::DiceSave>{{1, true, true, false},
                                                                  {2, false, false, true},
                                                                  {3, false, false, true},
                                                                  {5, false, false, false},
                                                                  {9, false, false, false}}));

    dice.Dirty = false;
    // Die 1 is already there, so the call changes nothing: its ad flag stays false although true
    // is passed.
    dice.AddDice(1, true);
    EXPECT_FALSE(dice.Dirty);
    EXPECT_EQ(dice.DiceSaveData.size(), 5u);
    EXPECT_EQ(*dice.GetDice(1), (DiceData::DiceSave{1, true, true, false}));
}

// The match's one sound switch: off silences music and effects; on brings back the effects
// alone, whichever of the two was on.
TEST(RecordsTest, TheMatchSoundSwitchSilencesBothAndBringsBackTheEffects) {
    struct Case {
        bool Music, Sounds;
        bool MusicAfter, SoundsAfter;
    };
    // The four rows are all the combinations of the two switches. Only the last, with both off,
    // turns anything on.
    for (const Case& c : {Case{true, true, false, false}, Case{true, false, false, false},
                          Case{false, true, false, false}, Case{false, false, false, true}}) {
        SettingsData settings;
        settings.IsMusicOn = c.Music;
        settings.IsSoundsOn = c.Sounds;
        settings.ToggleIngameSound();
        EXPECT_EQ(settings.IsMusicOn, c.MusicAfter) << c.Music << c.Sounds;
        EXPECT_EQ(settings.IsSoundsOn, c.SoundsAfter) << c.Music << c.Sounds;
        EXPECT_TRUE(settings.Dirty);
    }
}

TEST(RecordsTest, StatisticsByMode) {
    StatsData stats;
    stats.OnGameStarted(PlayMode::Rooms);
    // Rooms and Multi share one set of statistics: wins add up (1 + 0), the best score is the
    // higher of 240 and 180, and gold earned adds up to 200. Games played stays at 1 after two
    // results, because only the start of a game counts it.
    stats.AddStats(PlayMode::Rooms, 1, 240, InfNumber(200.0));
    stats.AddStats(PlayMode::Multi, 0, 180, InfNumber(0.0));
    EXPECT_EQ(stats.MultiplayerGameStats.GamesPlayed, 1);
    EXPECT_EQ(stats.MultiplayerGameStats.GameWin, 1);
    EXPECT_EQ(stats.MultiplayerGameStats.MaxScore, 240);
    EXPECT_EQ(stats.MultiplayerGameStats.GoldEarned.ToString(), "200");
    EXPECT_EQ(stats.SoloGameStats.GamesPlayed, 0);

    stats.SetMaxGold(InfNumber(5000.0));
    stats.Dirty = false;
    // An equal balance is no new maximum, so the record stays clean and need not be saved again.
    stats.SetMaxGold(InfNumber(5000.0));
    EXPECT_FALSE(stats.Dirty);
    stats.SetMaxGold(InfNumber(7000.0));
    EXPECT_EQ(stats.MultiplayerGameStats.MaxGold.ToString(), "7K");
    EXPECT_TRUE(stats.Dirty);
}

TEST(RecordsTest, TheRoomOfAMatchFollowsTheModeAndTheBet) {
    Configuration::ConfigTables tables;
    // Room 0 takes bets from 10 to 500 and room 1 from 1000 to 5000. The upper end belongs to the
    // range: a bet of exactly 5000 finds room 1.
    tables.RoomTable.Rooms = {{"Kitchen", 0, "rooms/a", 1, 10, 500, 10},
                              {"Cafe", 1, "rooms/b", 3, 1000, 5000, 100}};
    const Configuration::Configs configs(std::move(tables));
    // Points into `configs`, which must outlive the lookups below.
    const Configuration::RoomConfig* rooms = &configs.Rooms();
    GameData game;
    game.PlayModeType = PlayMode::Multi;
    game.Bet = InfNumber(5000.0);
    EXPECT_EQ(game.GetRoomID(rooms), 1);
    game.Bet = InfNumber(700.0);  // between the rooms' ranges
    EXPECT_EQ(game.GetRoomID(rooms), -1);
    game.Bet = InfNumber(12.0, 3.0);  // beyond 32 bits
    EXPECT_EQ(game.GetRoomID(rooms), -1);
    // In this mode the stored room is returned as it is: the table has no room 4, and the bet
    // still lies outside both ranges.
    game.PlayModeType = PlayMode::Rooms;
    game.RoomId = 4;
    EXPECT_EQ(game.GetRoomID(rooms), 4);
}

}  // namespace
}  // namespace Tesk::Save
