#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/harness/Harness.h"
#include "engine/services/TextResources.h"

namespace Tesk::Testing {

/// A save store in memory, registered as the live one, with all switches on: what the sound
/// and popup tests need of the records without touching the disk.
class LiveStore {
public:
    LiveStore() : _store(_prefs, _catalogue) {}
    LiveStore(const LiveStore&) = delete;
    LiveStore& operator=(const LiveStore&) = delete;

    Save::SettingsData& Settings() { return _store.SettingsData(); }
    Save::SaveGame& Store() { return _store; }

private:
    struct OneSkin : Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
    };
    MemoryPreferences _prefs;
    OneSkin _catalogue;
    Save::SaveGame _store;
};

/// The recording audio of an engine made without its own audio.
inline Engine::NullAudio& AudioOf(Engine::Harness& harness) {
    return dynamic_cast<Engine::NullAudio&>(harness.GetEngine().GetAudio());
}

/// Engine options for a phone with `memoryMb` of memory, reading the shipped text resources
/// (the localization tables) as the game does.
inline Engine::EngineOptions PhoneWith(int32_t memoryMb) {
    Engine::EngineOptions options;
    options.System.SystemMemorySize = memoryMb;
    options.TextResources = std::make_unique<Engine::FolderTextResources>(YATZY_SOURCE_ASSETS_DIR);
    return options;
}

/// Writes a sound manifest with lists of the given lengths into `dir`.
inline void WriteManifest(const std::filesystem::path& dir, int scratch, int typing, int roll,
                          int dice) {
    std::filesystem::create_directories(dir);
    auto list = [](int n) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) {
            out += (i > 0 ? ", \"c" : "\"c") + std::to_string(i) + ".wav\"";
        }
        return out + "]";
    };
    std::ofstream(dir / "sounds.json")
        << "{\"_exitButton\": \"exit.wav\", \"_scratchClips\": " << list(scratch)
        << ", \"_typingClips\": " << list(typing) << ", \"_diceRollClips\": " << list(roll)
        << ", \"_diceClips\": " << list(dice) << "}";
}

}  // namespace Tesk::Testing
