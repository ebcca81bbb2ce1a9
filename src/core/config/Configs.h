#pragma once

#include "core/config/ConfigLoader.h"

namespace Configuration {

/// Holds the loaded tables for the run. Start-up makes one before the save store loads (the
/// load sorts the dice catalogue) and hands it to whatever reads the tables, through the run's
/// context; a test makes its own.
class Configs {
public:
    explicit Configs(ConfigTables tables);
    Configs(const Configs&) = delete;
    Configs& operator=(const Configs&) = delete;

    /// The room table.
    const Configuration::RoomConfig& Rooms() const { return _roomConfig; }
    /// The dice catalogue; writable only so that the save store can sort it.
    Configuration::DiceConfig& Dice() { return _diceConfig; }
    const Configuration::DiceConfig& Dice() const { return _diceConfig; }
    /// The avatar lists.
    const Configuration::ProfileConfig& Profiles() const { return _profileConfig; }

private:
    Configuration::ProfileConfig _profileConfig;
    Configuration::DiceConfig _diceConfig;
    Configuration::RoomConfig _roomConfig;
};

}  // namespace Configuration
