#include "core/bot/Opponent.h"

#include <gtest/gtest.h>

#include "core/config/ProfileConfig.h"

namespace Tesk {
namespace {

/// The shipped avatar lists' sizes: 8 of each gender and 6 for both.
Configuration::ProfileConfig Avatars() {
    Configuration::ProfileConfig avatars;
    avatars.MaleSprites.assign(8, "m");
    avatars.FemaleSprites.assign(8, "f");
    avatars.GeneralSprites.assign(6, "g");
    return avatars;
}

TEST(Opponent, ASeedDrawsTheSameOpponentAndTakesThreeDraws) {
    // What these seeds drew when the match's HUD made the draws itself; `next` is the draw
    // after them, so the three calls stay three.
    const struct {
        uint64_t seed;
        bool male;
        const char* name;
        int32_t avatar;
        int32_t next;
    } cases[] = {
        {1, false, "Irmak", 8, 391},  {7, false, "Diana", 11, 981},
        {42, true, "Gaurav", 9, 924}, {2024, true, "Philippe", 1, 159},
        {99, true, "Karan", 5, 855},
    };
    const Configuration::ProfileConfig avatars = Avatars();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        Random random(c.seed);
        const OpponentIdentity opponent = DrawOpponent(avatars, random);
        EXPECT_EQ(opponent.Male, c.male);
        EXPECT_EQ(opponent.Name, c.name);
        EXPECT_EQ(opponent.AvatarIndex, c.avatar);
        EXPECT_EQ(random.Range(0, 1000), c.next);
    }
}

}  // namespace
}  // namespace Tesk
