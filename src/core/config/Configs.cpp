/*
 * Takes the loaded tables by value and moves each one into its own member.
 */
#include "core/config/Configs.h"

#include <utility>

namespace Configuration {

Configs::Configs(ConfigTables tables)
    : _profileConfig(std::move(tables.ProfileTable)),
      _diceConfig(std::move(tables.DiceTable)),
      _roomConfig(std::move(tables.RoomTable)) {}

}  // namespace Configuration
