#include "core/minigames/MiniGames.h"

#include <gtest/gtest.h>

#include "core/save/MinigameData.h"

namespace Tesk::MiniGames {
namespace {

TEST(MiniGameStatus, EachGameReadsItsOwnTicketsTimeAndCooldown) {
    Save::MinigameData data;
    data.Spin = 4;
    data.Scratch = 0;
    data.SevenUp = 7;
    data.LastSpinTime = 100.0;
    data.LastScratchTime = 200.0;
    data.LastSevenUpTime = 300.0;
    struct Case {
        MiniGameType Type;
        int32_t Tickets;
        double LastPlay;
        double Cooldown;
    };
    const Case cases[] = {
        {MiniGameType::Spin, 4, 100.0, 21600.0},
        {MiniGameType::Scratch, 0, 200.0, 21600.0},
        {MiniGameType::SevenUp, 7, 300.0, 9000.0},
        {MiniGameType::None, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const Status status = StatusOf(data, c.Type);
        const int type = static_cast<int>(c.Type);
        EXPECT_EQ(status.Type, c.Type) << type;
        EXPECT_EQ(status.Tickets, c.Tickets) << type;
        EXPECT_EQ(status.HasTickets(), c.Tickets > 0) << type;
        EXPECT_DOUBLE_EQ(status.LastPlay, c.LastPlay) << type;
        EXPECT_DOUBLE_EQ(status.CooldownSeconds, c.Cooldown) << type;
    }
    // Ten minutes after the scratch cards' last play, the refill is 5 h 50 min away.
    EXPECT_DOUBLE_EQ(StatusOf(data, MiniGameType::Scratch).SecondsUntilRefill(800.0), 21000.0);
}

}  // namespace
}  // namespace Tesk::MiniGames
