#include "core/minigames/MiniGames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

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

namespace Tesk::MiniGames {
namespace {

TEST(MiniGameRefill, RaisesToTheFullSetAndFreesTheAdBonusUnlessTheSetIsFull) {
    struct Case {
        MiniGameType Type;
        int32_t Before;
        int32_t After;
        bool WatchedAfter;
    };
    const Case cases[] = {
        {MiniGameType::Spin, 0, 1, false},
        // Tickets from an ad are never taken away.
        {MiniGameType::Spin, 2, 2, false},
        {MiniGameType::Spin, 1, 1, true},
        {MiniGameType::Scratch, 1, 2, false},
        {MiniGameType::Scratch, 0, 2, false},
        {MiniGameType::Scratch, 2, 2, true},
        {MiniGameType::SevenUp, 7, 7, false},
        {MiniGameType::SevenUp, 5, 5, true},
        {MiniGameType::SevenUp, 0, 5, false},
    };
    for (const Case& c : cases) {
        Save::MinigameData data;
        data.Spin = data.Scratch = data.SevenUp = c.Before;
        data.SpinWatched = data.ScratchWatched = data.SevenUpWatched = true;
        const bool changed = Refill(data, c.Type);
        const int type = static_cast<int>(c.Type);
        EXPECT_EQ(data.GetRemaining(c.Type), c.After) << type << " from " << c.Before;
        const bool watched = c.Type == MiniGameType::Spin      ? data.SpinWatched
                             : c.Type == MiniGameType::Scratch ? data.ScratchWatched
                                                               : data.SevenUpWatched;
        EXPECT_EQ(watched, c.WatchedAfter) << type << " from " << c.Before;
        EXPECT_EQ(changed, !c.WatchedAfter) << type << " from " << c.Before;
        EXPECT_EQ(data.Dirty, changed) << type << " from " << c.Before;
    }
}

TEST(MiniGameCooldown, RemainingStaysWithinTheCooldownWhateverTheClockDid) {
    EXPECT_DOUBLE_EQ(RemainingSeconds(MiniGameType::SevenUp, 600.0), 8400.0);
    EXPECT_DOUBLE_EQ(RemainingSeconds(MiniGameType::Spin, 21600.0), 0.0);
    EXPECT_DOUBLE_EQ(RemainingSeconds(MiniGameType::Spin, 90000.0), 0.0);
    // A clock turned back past the last play: no longer than the cooldown itself.
    EXPECT_DOUBLE_EQ(RemainingSeconds(MiniGameType::Scratch, -50000.0), 21600.0);
    EXPECT_DOUBLE_EQ(RemainingSeconds(MiniGameType::Scratch, std::nan("")), 0.0);

    Save::MinigameData data;
    SetLastPlay(data, MiniGameType::Scratch, 1234.5);
    EXPECT_DOUBLE_EQ(data.LastScratchTime, 1234.5);
    EXPECT_TRUE(data.Dirty);
}

TEST(MiniGameTimerText, HoursAndMinutesFromAnHourUpElseMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {299.5, " 4m 59s"},
        {21599.0, "5h 59m"},
        {3600.0, "1h 0m"},
        {59.0, " 0m 59s"},
        // Whole days are dropped; nothing goes below zero.
        {90000.0, "1h 0m"},
        {-5.0, " 0m 0s"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(TimerText(seconds, "h", "m", "s"), text) << seconds;
    }
}

TEST(MiniGameKeptPrize, ReadsBackWhatItWroteAndNothingElse) {
    const KeptPrize kept{MiniGameType::SevenUp, 25000};
    const KeptPrize back = DecodePrize(EncodePrize(kept));
    EXPECT_EQ(back.Game, MiniGameType::SevenUp);
    EXPECT_EQ(back.Prize, 25000);
    for (const char* bad : {"", "3", "3 ", "3 0", "3 -5", "4 100", "0 100", "3 100x", "x 100"}) {
        EXPECT_EQ(DecodePrize(bad).Game, MiniGameType::None) << bad;
        EXPECT_EQ(DecodePrize(bad).Prize, 0) << bad;
    }
}

}  // namespace
}  // namespace Tesk::MiniGames
