#pragma once

#include "core/config/ConfigLoader.h"

namespace Configuration {

/// Holds the loaded tables and makes the registered instance's tables reachable from anywhere.
/// The app creates one at start and registers it before the save store loads (the load sorts
/// the dice catalogue); a test registers its own and clears it. A later registration replaces
/// an earlier one, and a registered instance clears itself when destroyed.
class Configs {
public:
    explicit Configs(ConfigTables tables);
    ~Configs();
    Configs(const Configs&) = delete;
    Configs& operator=(const Configs&) = delete;

    /// Makes `instance` the current one.
    static void Register(Configs& instance);
    /// Leaves no current instance.
    static void Clear();
    /// The current instance; logs an error and returns nullptr when none is registered.
    static Configs* Instance();

    /// The room table of the current instance; using it unregistered is a programming error
    /// and ends the run with a log line.
    static const Configuration::RoomConfig& RoomConfig();
    /// The dice catalogue; writable only so that the save store can sort it at load.
    static Configuration::DiceConfig& DiceConfig();
    /// The avatar lists of the current instance.
    static const Configuration::ProfileConfig& ProfileConfig();

    /// This instance's tables, for whoever was handed it rather than finding the current one.
    const Configuration::RoomConfig& Rooms() const { return _roomConfig; }
    const Configuration::DiceConfig& Dice() const { return _diceConfig; }
    const Configuration::ProfileConfig& Profiles() const { return _profileConfig; }

private:
    static Configs& Current();

    Configuration::ProfileConfig _profileConfig;
    Configuration::DiceConfig _diceConfig;
    Configuration::RoomConfig _roomConfig;

    static inline Configs* s_instance = nullptr;
};

}  // namespace Configuration
