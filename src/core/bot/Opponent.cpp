#include "core/bot/Opponent.h"

#include <string>

#include "core/bot/BotConfig.h"
#include "core/config/ProfileConfig.h"
#include "core/save/GameData.h"

namespace Tesk {

OpponentIdentity DrawOpponent(const Configuration::ProfileConfig& avatars, Random& random) {
    OpponentIdentity opponent;
    opponent.Male = random.Range(0, 2) == 0;
    opponent.Name = BotConfig::GetNameByGender(opponent.Male, random);
    opponent.AvatarIndex = avatars.RandomIndexForGender(opponent.Male, random);
    return opponent;
}

void RecordOpponent(const OpponentIdentity& opponent, Save::GameData& game) {
    game.SetOpponent(std::string(opponent.Name), opponent.AvatarIndex, opponent.Male);
}

}  // namespace Tesk
