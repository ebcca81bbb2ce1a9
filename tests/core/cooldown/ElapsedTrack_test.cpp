#include "core/cooldown/ElapsedTrack.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/gift/HourlyGift.h"

namespace Tesk::Cooldown {
namespace {

constexpr double kClaim = 1767261600.0;  // 2026-01-01 10:00 UTC
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// One moment of a clock sequence: what the clocks read, whether the gift is claimed then, and
/// the wait the player must then see.
struct Moment {
    double Wall;
    const char* Boot;
    double SinceBoot;
    bool Claim;
    double Remaining;
};

struct Sequence {
    const char* What;
    std::vector<Moment> Moments;
};

/// Plays a sequence as the game does: every moment is a start of the game (the track goes
/// through its stored text), and a claim begins a new track.
void Play(const Sequence& sequence) {
    std::optional<std::string> stored;
    double start = 0.0;
    for (size_t i = 0; i < sequence.Moments.size(); ++i) {
        const Moment& m = sequence.Moments[i];
        const Reading now{m.Wall, m.Boot, m.SinceBoot};
        Track track;
        if (m.Claim) {
            start = m.Wall;
            track = Begin(start, now);
        } else {
            track = Resume(stored ? Decode(*stored) : std::nullopt, start, now);
        }
        stored = Encode(track);
        EXPECT_DOUBLE_EQ(Gift::RemainingSeconds(track.Elapsed), m.Remaining)
            << sequence.What << ", moment " << i;
    }
}

TEST(ElapsedTrack, AMovedClockNeitherPaysTwiceNorLocksLongerThanAnHour) {
    const double hour = 3600.0;
    const std::vector<Sequence> sequences = {
        {"back an hour, then right again, on one boot",
         {{kClaim, "a", 100, true, hour},
          {kClaim - hour, "a", 105, false, hour - 5},
          {kClaim + 10, "a", 110, false, hour - 10},
          {kClaim + 20, "a", 3700, false, 0}}},
        {"back an hour across a reboot, then right again",
         {{kClaim, "a", 100, true, hour},
          {kClaim - hour, "b", 5, false, hour},
          {kClaim - hour + 10, "b", 15, false, hour - 10},
          {kClaim + 20, "b", 20, false, hour - 15}}},
        {"back a day and left there: an hour at most",
         {{kClaim, "a", 100, true, hour},
          {kClaim - 86400, "b", 5, false, hour},
          {kClaim - 86400 + hour, "b", hour + 5, false, 0}}},
        {"forward an hour on one boot counts only the real seconds",
         {{kClaim, "a", 100, true, hour}, {kClaim + hour, "a", 110, false, hour - 10}}},
        {"forward an hour across a reboot: only the calendar can tell",
         {{kClaim, "a", 100, true, hour}, {kClaim + hour, "b", 5, false, 0}}},
        {"claimed in the far future, clock set right",
         {{3e10, "a", 100, true, hour}, {kClaim, "a", 160, false, hour - 60}}},
        {"claimed in the far future, set right across a reboot",
         {{3e10, "a", 100, true, hour}, {kClaim, "b", 1, false, hour}}},
        {"a reading that is not a number counts as no time",
         {{kClaim, "", 0, true, hour},
          {kNaN, "", 0, false, hour},
          {kClaim + 60, "", 0, false, hour - 60}}},
        {"twenty minutes between two starts on one boot",
         {{kClaim, "a", 100, true, hour},
          {kClaim + 1200, "a", 1300, false, 2400},
          {kClaim + 3600, "a", 3700, false, 0},
          {kClaim + 3600, "a", 3700, true, hour}}},
        {"a boot clock that went back is not trusted",
         {{kClaim, "a", 100, true, hour}, {kClaim + 60, "a", 50, false, hour - 60}}},
    };
    for (const Sequence& sequence : sequences) {
        Play(sequence);
    }
}

TEST(ElapsedTrack, ARecordChangedBehindItsBackStartsOverFromTheCalendar) {
    const Reading claimed{kClaim, "a", 100};
    const Track track = Begin(kClaim, claimed);
    const Reading later{kClaim + 1200, "a", 130};
    EXPECT_DOUBLE_EQ(Resume(track, kClaim, later).Elapsed, 30.0);
    EXPECT_DOUBLE_EQ(Resume(track, kClaim - 3000, later).Elapsed, 4200.0)
        << "another claim time: the calendar's count";
    EXPECT_DOUBLE_EQ(Resume(std::nullopt, kClaim + 1800, later).Elapsed, 0.0)
        << "a claim ahead of the clock: no time yet";
    EXPECT_DOUBLE_EQ(Resume(std::nullopt, 0.0, later).Elapsed, kClaim + 1200) << "never claimed";
    EXPECT_EQ(Resume(std::nullopt, kNaN, later).Elapsed, std::numeric_limits<double>::infinity());
}

TEST(ElapsedTrack, StoredTextRoundTripsAndRefusesAnythingElse) {
    Track track = Begin(kClaim, {kClaim + 0.25, "6a1f0c2e-7d7b-4c39-9a64-1f2b3c4d5e6f", 12.5});
    Observe(track, {kClaim + 100.125, "6a1f0c2e-7d7b-4c39-9a64-1f2b3c4d5e6f", 99.75});
    EXPECT_EQ(Decode(Encode(track)), track);
    const Track never = Begin(kNaN, {kClaim, "", 0});
    const std::optional<Track> back = Decode(Encode(never));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Elapsed, std::numeric_limits<double>::infinity());

    for (const char* text : {
             "",
             "1",
             "2 1767261600 0 1767261600 100 a",
             "1 1767261600 -5 1767261600 100 a",
             "1 1767261600 nan 1767261600 100 a",
             "1 1767261600 0 inf 100 a",
             "1 1767261600 0 1767261600 100 A",
             "1 1767261600 0 1767261600 100 a b",
             "1 1767261600 0 1767261600 100x a",
             "1  1767261600 0 1767261600 100 a",
             "1 1767261600 0 1767261600 100 "
             "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         }) {
        EXPECT_FALSE(Decode(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace Tesk::Cooldown
