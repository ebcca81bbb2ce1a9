#include "core/match/Settlement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/save/PlayerData.h"
#include "core/save/StatsData.h"
#include "support/RecordingEvents.h"

namespace Tesk {
namespace {

using Save::PlayMode;

TEST(Settlement, PaysByTheEconomyRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        MatchTotals totals;
        int32_t winner;
        int64_t gold;
        int64_t net;  // the payout less the stake taken at the start
        int32_t xp;
    } cases[] = {
        {"a tie returns the bet",
         {PlayMode::Multi, 250, 250, InfNumber(100), 0, 0},
         -1,
         100,
         0,
         10},
        {"a win pays twice the bet",
         {PlayMode::Multi, 251, 250, InfNumber(100), 0, 0},
         0,
         200,
         100,
         20},
        {"a loss pays nothing", {PlayMode::Multi, 200, 250, InfNumber(100), 0, 0}, 1, 0, -100, 5},
        {"rooms mode is against the computer",
         {PlayMode::Rooms, 9, 8, InfNumber(10), 0, 0},
         0,
         20,
         10,
         20},
        {"solo: the target exactly",
         {PlayMode::Solo, 200, 0, InfNumber(100), 200, 1.5f},
         0,
         150,
         50,
         10},
        {"solo: one short", {PlayMode::Solo, 199, 0, InfNumber(100), 200, 1.5f}, 1, 0, -100, 5},
        // The product is taken in single precision and truncated: 1.1f * 333 = 366.3.
        {"solo: truncated payout",
         {PlayMode::Solo, 300, 0, InfNumber(333), 250, 1.1f},
         0,
         366,
         33,
         10},
        {"the tutorial: no stake, target and multiplier 0",
         {PlayMode::Solo, 87, 0, InfNumber(0), 0, 0},
         0,
         0,
         0,
         10},
        {"a stake past 2^31 - 1 is paid in full",
         {PlayMode::Multi, 300, 200, InfNumber(3e9), 0, 0},
         0,
         6000000000,
         3000000000,
         20},
        {"a negative stake pays nothing and cost nothing",
         {PlayMode::Multi, 300, 200, InfNumber(-50), 0, 0},
         0,
         0,
         0,
         20},
        {"an unreadable multiplier pays nothing",
         {PlayMode::Solo, 300, 0, InfNumber(100), 0, nan},
         0,
         0,
         -100,
         10},
    };
    for (const auto& c : cases) {
        const Settlement s = DecideSettlement(c.totals);
        EXPECT_EQ(s.Result.Winner, c.winner) << c.what;
        EXPECT_EQ(s.Result.Gold, c.gold) << c.what;
        EXPECT_EQ(s.Result.NetGold(), c.net) << c.what;
        EXPECT_EQ(s.Result.Xp, c.xp) << c.what;
        EXPECT_EQ(s.Mode, c.totals.Mode) << c.what;
        EXPECT_EQ(s.Result.Scores[0], c.totals.PlayerTotal) << c.what;
        const bool solo = c.totals.Mode == PlayMode::Solo;
        EXPECT_EQ(s.Result.Scores[1], solo ? 0 : c.totals.OpponentTotal) << c.what;
        EXPECT_EQ(s.Result.Target, solo ? c.totals.Target : 0) << c.what;
        if (!solo) {
            EXPECT_EQ(s.Result.Multiplier, 0.0f) << c.what;
        }
    }
    EXPECT_EQ(
        DecideSettlement({PlayMode::Solo, 199, 0, InfNumber(100), 200, 1.5f}).Result.Multiplier,
        1.5f);
}

TEST(Settlement, ReportsPaysAndCountsTheMatch) {
    Testing::RecordingEvents events;
    Save::PlayerData player;
    player.AttachEvents(&events.Bus);
    Save::StatsData stats;
    const Settlement win = DecideSettlement({PlayMode::Multi, 251, 250, InfNumber(100), 0, 0});
    ReportOutcome(win, &events.Bus);
    PayGold(win, player);
    EXPECT_EQ(RecordProgress(win, PlayMode::Multi, player, stats), 2) << "the level reached";
    EXPECT_EQ(events.Raised,
              (std::vector<Events::GameEvent>{
                  Events::MatchSettled{PlayMode::Multi, 0},
                  Events::GoldChanged{Analytics::ItemTypes::EndGame, InfNumber(200.0)},
                  Events::LevelUp{2}}));
    EXPECT_EQ(InfNumber::ToInt(player.Gold), 5200);
    EXPECT_EQ(player.Level, 2);
    EXPECT_EQ(stats.MultiplayerGameStats.GameWin, 1);
    EXPECT_EQ(stats.MultiplayerGameStats.MaxScore, 251);
    EXPECT_EQ(InfNumber::ToInt(stats.MultiplayerGameStats.GoldEarned), 200);

    // No gold means no call at all, so no income event; a tie is not a win.
    events.Raised.clear();
    const Settlement loss = DecideSettlement({PlayMode::Solo, 10, 0, InfNumber(100), 200, 2.0f});
    PayGold(loss, player);
    EXPECT_EQ(RecordProgress(loss, PlayMode::Solo, player, stats), 0) << "no level reached";
    const Settlement tie = DecideSettlement({PlayMode::Multi, 250, 250, InfNumber(100), 0, 0});
    RecordProgress(tie, PlayMode::Multi, player, stats);
    EXPECT_TRUE(events.Raised.empty());
    EXPECT_EQ(InfNumber::ToInt(player.Gold), 5200);
    EXPECT_EQ(stats.SoloGameStats.GameWin, 0);
    EXPECT_EQ(stats.SoloGameStats.MaxScore, 10);
    EXPECT_EQ(stats.MultiplayerGameStats.GameWin, 1);
    EXPECT_EQ(player.Experience, 15);
}

}  // namespace
}  // namespace Tesk
