#include "app/shell/ConfigHolder.h"

#include "core/log/Log.h"

namespace Tesk::App {

void ConfigHolder::Init() {
    Configuration::ConfigResult<Configuration::ConfigTables> loaded =
        Configuration::LoadConfigs(_configDir);
    if (loaded) {
        _configs = std::make_unique<Configuration::Configs>(std::move(loaded).Value());
    } else {
        Log::Error("The configuration tables could not be loaded: " + loaded.Error());
        _configs = std::make_unique<Configuration::Configs>(Configuration::ConfigTables{});
    }
    Configuration::Configs::Register(*_configs);
}

void ConfigHolder::OnDestroy() {
    _configs.reset();  // unregisters itself
    SceneSingleton::OnDestroy();
}

}  // namespace Tesk::App
