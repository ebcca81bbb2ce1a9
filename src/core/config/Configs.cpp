/*
 * Holds the loaded tables and gives the rest of the program access to them through one registered
 * instance. Registration stores only a pointer, so the caller keeps ownership and must register
 * before using a table accessor. Without an instance, `Instance` logs and returns null, while the
 * accessors abort.
 */
#include "core/config/Configs.h"

#include <cstdlib>
#include <utility>

#include "core/log/Log.h"

namespace Configuration {

Configs::Configs(ConfigTables tables)
    : _profileConfig(std::move(tables.ProfileTable)),
      _diceConfig(std::move(tables.DiceTable)),
      _roomConfig(std::move(tables.RoomTable)) {}

Configs::~Configs() {
    // Destroying an object that was never registered, or has since been replaced, leaves the
    // current registration alone.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void Configs::Register(Configs& instance) {
    s_instance = &instance;
}

void Configs::Clear() {
    s_instance = nullptr;
}

Configs* Configs::Instance() {
    if (s_instance == nullptr) {
        Tesk::Log::Error("Configs instance is null");
    }
    return s_instance;
}

Configs& Configs::Current() {
    Configs* instance = Instance();
    if (instance == nullptr) {
        // Every caller indexes the tables at once; stopping here beats reading freed memory.
        std::abort();
    }
    return *instance;
}

const Configuration::RoomConfig& Configs::RoomConfig() {
    return Current()._roomConfig;
}

Configuration::DiceConfig& Configs::DiceConfig() {
    return Current()._diceConfig;
}

const Configuration::ProfileConfig& Configs::ProfileConfig() {
    return Current()._profileConfig;
}

}  // namespace Configuration
