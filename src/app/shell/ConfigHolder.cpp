#include "app/shell/ConfigHolder.h"

#include "core/log/Log.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

void ConfigHolder::Awake() {
    if (s_instance != nullptr && s_instance != this) {
        GetGameObject().Destroy();
        return;
    }
    s_instance = this;
    GetGameObject().DontDestroyOnLoad();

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
    if (s_instance == this) {
        s_instance = nullptr;
        _configs.reset();  // unregisters itself
    }
}

}  // namespace Tesk::App
