#pragma once

#include <filesystem>
#include <memory>

#include "app/shell/SceneSingleton.h"
#include "core/config/Configs.h"
#include "core/config/DiceConfig.h"
#include "core/prefs/Preferences.h"
#include "core/save/CatalogueOfConfig.h"
#include "core/save/SaveGame.h"

namespace Tesk::App {

/// The save store of the run as a run-long object; start-up puts the store itself in the run's
/// context. When created it points the files at the
/// data folder, uses the preferences beside them (prefs.json: the engine's store when the
/// platform has opened that file already, else its own), loads (or creates, or
/// repairs) the six records; it writes the
/// changed records whenever the app goes to the background, through the store's writer thread
/// (so the frame pays only the serialising), and takes in the writer's outcomes each frame.
/// While saves fail it shows the storage notice (once per run of failures) and takes it
/// away when one succeeds again.
/// A later copy destroys itself.
class SaveGameHolder : public SceneSingleton<SaveGameHolder> {
public:
    /// The store sorts and repairs the dice record by `tables`' catalogue (an empty one without
    /// tables).
    /// `storageReported`: the data folder was found unusable and the player told, so saves
    /// are expected to fail, and only one that gets through again is news.
    explicit SaveGameHolder(std::filesystem::path dataDir, Configuration::Configs* tables = nullptr,
                            bool storageReported = false)
        : _dataDir(std::move(dataDir)), _tables(tables), _toldFailing(storageReported) {}

    /// The run's holder, or none.
    static SaveGameHolder* Instance() { return Registered(); }

    /// The records' store; present once the object has been created.
    Save::SaveGame* Store() const { return _store.get(); }
    /// The preference store kept beside the save files.
    IPreferences* Preferences() const { return _preferences; }

protected:
    void Init() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    IPreferences& PreferencesFile(const std::filesystem::path& file);

    std::filesystem::path _dataDir;
    Configuration::Configs* _tables;
    std::unique_ptr<JsonFilePreferences> _ownPreferences;
    IPreferences* _preferences = nullptr;
    // Stands in for the catalogue when no tables are registered, so the store still repairs.
    Configuration::DiceConfig _noDice;
    std::unique_ptr<Save::CatalogueOfConfig> _catalogue;
    // Whether the player has been shown that saves are failing.
    bool _toldFailing = false;
    // Declared last: it borrows the preferences and the catalogue.
    std::unique_ptr<Save::SaveGame> _store;
};

}  // namespace Tesk::App
