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
}

void ConfigHolder::OnDestroy() {
    _configs.reset();
    SceneSingleton::OnDestroy();
}

}  // namespace Tesk::App
