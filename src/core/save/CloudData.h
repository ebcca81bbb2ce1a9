#pragma once

#include "core/save/DiceData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/StatsData.h"

namespace Tesk::Save {

/// The copy of the player's progress kept in the games service's cloud saves.
struct CloudData {
    Save::PlayerData PlayerData;
    Save::MinigameData MinigameData;
    Save::DiceData DiceData;
    Save::StatsData StatsData;
};

}  // namespace Tesk::Save
