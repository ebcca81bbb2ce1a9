#include "core/match/SavedMatch.h"

#include <gtest/gtest.h>

#include <string>

#include "core/save/GameData.h"
#include "core/save/PlayerData.h"

namespace Tesk {
namespace {

SavedMatch MidMatch() {
    SavedMatch m;
    m.Mode = Save::PlayMode::Rooms;
    m.Variant = YatzyType::Yatzy;
    m.Diff = Save::Difficulty::Hard;
    m.Bet = 2'000'000'000;
    m.Target = 0;
    m.Reward = 1.5f;
    m.RoomId = 4;
    m.StartingPlayer = 1;
    m.OpponentName = "Åsa \"the\" Bold";
    m.OpponentAvatarIndex = 7;
    m.OpponentMale = false;
    m.Level = 12;
    m.Experience = 5'000'000'000LL;
    m.Player.Scores[static_cast<size_t>(ScoreCategory::Yatzy)] = 50;
    m.Player.Scores[static_cast<size_t>(ScoreCategory::OnePair)] = 0;
    m.Player.Bonus = 100;
    m.Player.Dice = {6, 6, 6, 2, 1};
    m.Player.Locks = {true, true, true, false, false};
    m.Player.RollsLeft = 0;
    m.Opponent.Scores[static_cast<size_t>(ScoreCategory::Chance)] = 27;
    m.Turn = SavedMatch::Phase::PlayerTurn;
    m.Rolled = true;
    m.WatchEarn = 2;
    m.RollRandom = {0xFFFFFFFFFFFFFFFFULL, 1, 2, 3};
    m.DelayRandom = {0, 0, 0, 0x8000000000000000ULL};
    return m;
}

TEST(SavedMatch, ReadsBackWhatItWrote) {
    const SavedMatch m = MidMatch();
    const std::string text = ToJson(m);
    auto read = ReadSavedMatch(text);
    ASSERT_TRUE(read) << read.Error();
    const SavedMatch& r = read.Value();
    EXPECT_EQ(r.Mode, m.Mode);
    EXPECT_EQ(r.Variant, m.Variant);
    EXPECT_EQ(r.Diff, m.Diff);
    EXPECT_EQ(r.Bet, m.Bet);
    EXPECT_EQ(r.Reward, m.Reward);
    EXPECT_EQ(r.RoomId, m.RoomId);
    EXPECT_EQ(r.StartingPlayer, m.StartingPlayer);
    EXPECT_EQ(r.OpponentName, m.OpponentName);
    EXPECT_EQ(r.OpponentAvatarIndex, m.OpponentAvatarIndex);
    EXPECT_EQ(r.Level, m.Level);
    EXPECT_EQ(r.Experience, m.Experience);
    EXPECT_EQ(r.Player.Scores, m.Player.Scores);
    EXPECT_EQ(r.Player.Bonus, m.Player.Bonus);
    EXPECT_EQ(r.Player.Dice, m.Player.Dice);
    EXPECT_EQ(r.Player.Locks, m.Player.Locks);
    EXPECT_EQ(r.Player.RollsLeft, m.Player.RollsLeft);
    EXPECT_EQ(r.Opponent.Scores, m.Opponent.Scores);
    EXPECT_EQ(r.Turn, m.Turn);
    EXPECT_EQ(r.Rolled, m.Rolled);
    EXPECT_EQ(r.WatchEarn, m.WatchEarn);
    EXPECT_EQ(r.RollRandom, m.RollRandom);
    EXPECT_EQ(r.DelayRandom, m.DelayRandom);
    EXPECT_EQ(ToJson(r), text);
}

TEST(SavedMatch, SavedRandomStateDrawsOnAsTheSourceWould) {
    Random source(99);
    source.NextU64();
    SavedMatch m = MidMatch();
    m.RollRandom = source.State();
    auto read = ReadSavedMatch(ToJson(m));
    ASSERT_TRUE(read) << read.Error();
    Random restored(1);
    ASSERT_TRUE(restored.SetState(read.Value().RollRandom));
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(restored.NextU64(), source.NextU64());
    }
    EXPECT_FALSE(restored.SetState({0, 0, 0, 0}));
}

/// The written text with one piece replaced.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = ToJson(MidMatch());
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(SavedMatch, RefusesWhatNoMatchHolds) {
    struct Bad {
        std::string Text;
        std::string Says;
    };
    const Bad cases[] = {
        {"", "not valid JSON"},
        {"[1]", "must be an object"},
        {"{\"Version\": 1}", "Mode is missing"},
        {Edited("\"Version\": 1", "\"Version\": 0"), "layout 0"},
        {Edited("\"Version\": 1", "\"Version\": \"1\""), "Version is not a whole number"},
        {Edited("\"Bet\": 2000000000", "\"Bet\": 3000000000"), "Bet is 3000000000"},
        {Edited("\"Bet\": 2000000000", "\"Bet\": -1"), "Bet is -1"},
        {Edited("\"Bet\": 2000000000", "\"Bet\": 18446744073709551615"), "Bet is"},
        {Edited("\"Mode\": 2", "\"Mode\": 3"), "Mode is 3"},
        {Edited("\"Reward\": 1.5", "\"Reward\": -1"), "Reward is outside"},
        {Edited("\"Level\": 12", "\"Level\": 0"), "Level is 0"},
        {Edited("\"Yatzy\": 50", "\"Yatzy\": 51"), "Player: Scores.Yatzy is 51"},
        {Edited("\"Yatzy\": 50", "\"Yahtzee\": 50"), "Scores names Yahtzee"},
        {Edited("\"Bonus\": 100", "\"Bonus\": -100"), "Player: Bonus is -100"},
        {Edited("\"RollsLeft\": 0", "\"RollsLeft\": 4"), "Player: RollsLeft is 4"},
        {Edited("\"Turn\": 0", "\"Turn\": 1"), "Rolled with all three rolls left"},
        {Edited("\"Turn\": 0", "\"Turn\": 2"), "Settling with a sheet still open"},
        {Edited("\"WatchEarn\": 2", "\"WatchEarn\": 9"), "WatchEarn is 9"},
        {Edited("\"Rolled\": true", "\"Rolled\": false"), "fewer than three rolls left"},
        {Edited("\"ffffffffffffffff\"", "\"fffffffffffffffg\""), "16 hexadecimal digits"},
        {Edited("\"ffffffffffffffff\"", "\"0x1\""), "16 hexadecimal digits"},
        {Edited("\"ffffffffffffffff\",", ""), "RollRandom has 3 entries"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Silver\": 1"), "holds Silver"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Gold\": 1"), "Gold is no pair"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Gold\": [3, \"x\"]"), "Gold is no pair"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Rolled\": true"), "given twice"},
        {Edited("\"Rolled\": true", "\"Rolled\": [[[[[[1]]]]]]"), "nested deeper"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Tutorial\": -1"), "Tutorial is -1"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Played\": -1"), "Played is outside"},
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Tutorial\": 1.5"),
         "Tutorial is not a whole number"},
        // The lesson is a solo match (MidMatch is one against the computer).
        {Edited("\"Rolled\": true", "\"Rolled\": true, \"Tutorial\": 3"),
         "Tutorial is given to a match against the computer"},
    };
    for (const Bad& bad : cases) {
        auto read = ReadSavedMatch(bad.Text);
        ASSERT_FALSE(read) << bad.Says;
        EXPECT_NE(read.Error().find(bad.Says), std::string::npos)
            << "wanted \"" << bad.Says << "\", got \"" << read.Error() << "\"";
    }
}

TEST(SavedMatch, TheLaterMembersAreKeptAndAFileWithoutThemReadsAsBefore) {
    SavedMatch lesson = MidMatch();
    lesson.Mode = Save::PlayMode::Solo;
    lesson.Opponent = {};
    lesson.Tutorial = 8;
    lesson.Played = 41;
    lesson.Gold = InfNumber(123456789.0);
    auto read = ReadSavedMatch(ToJson(lesson));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value().Tutorial, 8);
    EXPECT_EQ(read.Value().Played, 41);
    EXPECT_EQ(ToJson(read.Value()), ToJson(lesson));
    // Files written before lessons were kept have no such member.
    const std::string older = ToJson(MidMatch());
    ASSERT_EQ(older.find("Tutorial"), std::string::npos);
    auto plain = ReadSavedMatch(older);
    ASSERT_TRUE(plain) << plain.Error();
    EXPECT_FALSE(plain.Value().Tutorial);
    EXPECT_FALSE(plain.Value().Played);
    EXPECT_FALSE(plain.Value().Gold);
}

TEST(SavedMatch, ASoloMatchHasNoOpponentsTurnAndSettlesOnlyWhenFull) {
    SavedMatch m;
    m.Mode = Save::PlayMode::Solo;
    m.Turn = SavedMatch::Phase::OpponentTurn;
    EXPECT_FALSE(ReadSavedMatch(ToJson(m)));
    m.Turn = SavedMatch::Phase::Settling;
    EXPECT_FALSE(ReadSavedMatch(ToJson(m)));
    for (ScoreCategory category : CategoriesOf(m.Variant)) {
        m.Player.Scores[static_cast<size_t>(category)] = 0;
    }
    EXPECT_TRUE(ReadSavedMatch(ToJson(m)));
    m.Turn = SavedMatch::Phase::PlayerTurn;
    EXPECT_FALSE(ReadSavedMatch(ToJson(m))) << "a full sheet has no turn left";
}

}  // namespace
}  // namespace Tesk

namespace Tesk {
namespace {

TEST(SavedMatch, AMatchKeptAtItsStakeReadsBackAsNotBegunAndMayNotHaveMovedOn) {
    Save::GameData game;
    game.PlayModeType = Save::PlayMode::Multi;
    game.GameYatzyType = YatzyType::Yatzy;
    game.Bet = InfNumber(500);
    game.StartingPlayer = 1;
    game.SetOpponent("Ada", 2, false);
    Save::PlayerData player;
    Random seeds(5);
    const SavedMatch staked = StakedMatch(game, player, seeds);
    auto read = ReadSavedMatch(ToJson(staked));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_FALSE(read.Value().Begun);
    EXPECT_EQ(read.Value().Turn, SavedMatch::Phase::OpponentTurn);
    EXPECT_EQ(read.Value().Bet, 500);
    EXPECT_EQ(read.Value().OpponentName, "Ada");
    EXPECT_NE(read.Value().RollRandom, read.Value().DelayRandom);

    SavedMatch moved = staked;
    moved.Opponent.Scores[static_cast<size_t>(ScoreCategory::Chance)] = 20;
    EXPECT_FALSE(ReadSavedMatch(ToJson(moved)));
    moved = staked;
    moved.Turn = SavedMatch::Phase::PlayerTurn;
    EXPECT_FALSE(ReadSavedMatch(ToJson(moved))) << "the opponent starts this match";
}

}  // namespace
}  // namespace Tesk
