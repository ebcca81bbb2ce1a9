#pragma once

#include <nlohmann/json.hpp>

#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"

namespace Tesk::Save {

/// Readable JSON forms of the records for tools: every field under its own name, enums by
/// name, gold as {"text", "exponent", "precision"}.
nlohmann::ordered_json ToJson(const InfNumber& value);
nlohmann::ordered_json ToJson(const SettingsData& record);
nlohmann::ordered_json ToJson(const PlayerData& record);
nlohmann::ordered_json ToJson(const GameData& record);
nlohmann::ordered_json ToJson(const MinigameData& record);
nlohmann::ordered_json ToJson(const DiceData& record);
nlohmann::ordered_json ToJson(const StatsData& record);

}  // namespace Tesk::Save
