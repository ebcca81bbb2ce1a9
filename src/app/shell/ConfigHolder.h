#pragma once

#include <filesystem>
#include <memory>

#include "app/shell/SceneSingleton.h"
#include "core/config/Configs.h"

namespace Tesk::App {

/// Holds the run's configuration tables as a run-long object. It loads them
/// when created, before the save store loads (which sorts the dice catalogue). Broken tables
/// are logged and replaced by empty ones, so the game still starts. A later copy destroys
/// itself.
class ConfigHolder : public SceneSingleton<ConfigHolder> {
public:
    explicit ConfigHolder(std::filesystem::path configDir) : _configDir(std::move(configDir)) {}

    /// The run's holder, or none.
    static ConfigHolder* Instance() { return Registered(); }
    /// The loaded tables; present once the object has been created.
    Configuration::Configs* Tables() const { return _configs.get(); }

protected:
    void Init() override;
    void OnDestroy() override;

private:
    std::filesystem::path _configDir;
    std::unique_ptr<Configuration::Configs> _configs;
};

}  // namespace Tesk::App
