#pragma once

#include <cstdint>
#include <string_view>

#include "core/math/Random.h"

namespace Configuration {
struct ProfileConfig;
}

namespace Tesk::Save {
class GameData;
}

namespace Tesk {

/// Who the computer opponent of a match is introduced as.
struct OpponentIdentity {
    bool Male = false;
    /// One of `BotConfig`'s names of the gender (UTF-8).
    std::string_view Name;
    /// An index into the gender's avatars followed by the general ones.
    int32_t AvatarIndex = 0;
};

/// Draws an opponent: the gender (even odds), a name of it, then an avatar of it or of the
/// general ones; three draws from `random`, always in this order, so a seed replays a match's
/// opponent.
OpponentIdentity DrawOpponent(const Configuration::ProfileConfig& avatars, Random& random);

/// Writes the opponent into the game record, which the match's panels read it from.
void RecordOpponent(const OpponentIdentity& opponent, Save::GameData& game);

}  // namespace Tesk
