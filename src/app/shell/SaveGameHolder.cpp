#include "app/shell/SaveGameHolder.h"

#include <system_error>

#include "app/shell/StorageNotice.h"
#include "core/config/Configs.h"
#include "core/log/Log.h"
#include "core/save/FileManager.h"
#include "engine/Engine.h"

namespace Tesk::App {

void SaveGameHolder::Init() {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec && !_toldFailing) {
        Log::Error("The data folder " + _dataDir.string() +
                   " could not be created: " + ec.message());
    }
    Save::FileManager::SetPersistentDataPath(_dataDir);
    _preferences = &PreferencesFile(_dataDir / "prefs.json");
    if (auto* file = dynamic_cast<JsonFilePreferences*>(_preferences); file && _toldFailing) {
        file->AssumeSavesFailing();
    }
    Configuration::DiceConfig& dice = _tables != nullptr ? _tables->Dice() : _noDice;
    _catalogue = std::make_unique<Save::CatalogueOfConfig>(dice);
    _store = std::make_unique<Save::SaveGame>(*_preferences, *_catalogue);
    _store->Load();
    _store->UseWriterThread();
    if (_toldFailing) {
        _store->AssumeSavesFailing();
    }
}

IPreferences& SaveGameHolder::PreferencesFile(const std::filesystem::path& file) {
    // Two stores on one file would each rewrite it from their own stale copy.
    auto* engineStore = dynamic_cast<JsonFilePreferences*>(&GetEngine().GetPreferences());
    std::error_code ec;
    if (engineStore != nullptr && std::filesystem::weakly_canonical(engineStore->File(), ec) ==
                                      std::filesystem::weakly_canonical(file, ec)) {
        return *engineStore;
    }
    _ownPreferences = std::make_unique<JsonFilePreferences>(file);
    return *_ownPreferences;
}

void SaveGameHolder::OnDestroy() {
    _store.reset();  // stops being the live store
    SceneSingleton::OnDestroy();
}

void SaveGameHolder::Update() {
    if (_store == nullptr) {
        return;
    }
    _store->PollWrites();
    // Told once when saving starts failing (the gold earned since would be gone at the next
    // start without a word), and taken back once a save gets through again.
    const bool failing = _store->SavesFailing();
    if (failing == _toldFailing) {
        return;
    }
    _toldFailing = failing;
    if (failing) {
        Log::Error("Saving failed: progress will not be kept until a save gets through");
        ShowStorageNotice(GetWorld());
    } else {
        Log::Info("Saving works again");
        HideStorageNotice(GetWorld());
    }
}

void SaveGameHolder::OnApplicationPause(bool paused) {
    if (_store != nullptr) {
        _store->OnApplicationPause(paused);
    }
}

}  // namespace Tesk::App
