#include "core/save/SaveGame.h"

#include <stdexcept>

#include "core/log/Log.h"
#include "core/save/FileManager.h"

namespace Tesk::Save {
namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

std::string PresenceLines(bool settings, bool player, bool game, bool minigame, bool dice,
                          bool stats) {
    return std::string("_settingsData: ") + TrueFalse(settings) +
           "\n_playerData: " + TrueFalse(player) + "\n_gameData: " + TrueFalse(game) +
           "\n_minigameData: " + TrueFalse(minigame) + "\n_diceData: " + TrueFalse(dice) +
           "\n_statsData: " + TrueFalse(stats) + "\n";
}

// Takes a loaded record into place, remembering the first error met.
template <typename T>
bool Take(LoadResult<T>&& result, T& into, std::string& firstError) {
    if (!result.Error.empty() && firstError.empty()) {
        firstError = result.Error;
    }
    if (!result.Record) {
        return false;
    }
    into = std::move(*result.Record);
    return true;
}

}  // namespace

SaveGame::SaveGame(IPreferences& preferences, IDiceCatalogue& diceCatalogue)
    : _preferences(preferences), _diceCatalogue(diceCatalogue) {}

SaveGame::~SaveGame() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

SaveGame* SaveGame::Instance() {
    if (s_instance == nullptr) {
        Log::Error(std::string("SaveGame instance is null with initialization status: ") +
                   TrueFalse(s_isInitialized));
    }
    return s_instance;
}

void SaveGame::SetInstance(SaveGame* store) {
    s_instance = store;
    if (store != nullptr) {
        s_isInitialized = true;
    }
}

bool SaveGame::AnySaveFileExists() const {
    std::error_code ec;
    for (std::string_view key : {SettingsDataKey, PlayerDataKey, GameDataKey, MiniGameDataKey,
                                 DiceDataKey, StatsDataKey}) {
        if (std::filesystem::exists(FileManager::PathFor(key), ec)) {
            return true;
        }
    }
    return false;
}

void SaveGame::Load() {
    if (_preferences.GetInt("FirstTime", 0) == 0) {
        // Lost preferences must not wipe a player's progress: with save files present this is
        // not a first start, whatever the flag says.
        if (!AnySaveFileExists()) {
            FirstTime();
            return;
        }
        Log::Warning("FirstTime is not set but save files exist; loading them");
    }

    Presence present;
    std::string firstError;
    present.settings =
        Take(FileManager::Load<Save::SettingsData>(SettingsDataKey), _settingsData, firstError);
    present.player =
        Take(FileManager::Load<Save::PlayerData>(PlayerDataKey), _playerData, firstError);
    present.game = Take(FileManager::Load<Save::GameData>(GameDataKey), _gameData, firstError);
    present.minigame =
        Take(FileManager::Load<Save::MinigameData>(MiniGameDataKey), _minigameData, firstError);
    present.dice = Take(FileManager::Load<Save::DiceData>(DiceDataKey), _diceData, firstError);
    _diceCatalogue.SortById();
    present.stats = Take(FileManager::Load<Save::StatsData>(StatsDataKey), _statsData, firstError);

    if (present.All()) {
        ClearDirtyFlags();
        return;
    }
    std::string report = "Load\nFirstTime: " + std::to_string(_preferences.GetInt("FirstTime")) +
                         "\nFixSaveGame: " + std::to_string(_preferences.GetInt("FixSaveGame")) +
                         "\n" +
                         PresenceLines(present.settings, present.player, present.game,
                                       present.minigame, present.dice, present.stats);
    if (!firstError.empty()) {
        report += "ex: " + firstError + "\n";
    }
    Log::Error(report);
    FixSaveGame(present);
}

Save::DiceData SaveGame::NewDiceData() {
    Save::DiceData dice;
    for (const DiceCatalogueEntry& entry : _diceCatalogue.SortById()) {
        dice.DiceSaveData.push_back({entry.DiceId, false, false, entry.IsUnlockableAds});
    }
    if (dice.DiceSaveData.empty()) {
        throw std::runtime_error("the dice catalogue is empty");
    }
    Save::DiceData::DiceSave& first = dice.DiceSaveData.front();
    first.IsPurchased = true;
    first.IsUsing = true;
    dice.DiceInUse = first.DiceId;
    return dice;
}

void SaveGame::FirstTime() {
    try {
        _settingsData = {};
        _playerData = {};
        _gameData = {};
        _minigameData = {};
        _statsData = {};
        _diceData = NewDiceData();
        _statsData.SoloGameStats.MaxGold = _playerData.Gold;
        _statsData.MultiplayerGameStats.MaxGold = _playerData.Gold;
        _settingsData.Dirty = _playerData.Dirty = _gameData.Dirty = _minigameData.Dirty =
            _diceData.Dirty = _statsData.Dirty = true;
        _preferences.SetInt("FirstTime", 1);
        _preferences.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("FirstTime\nex: ") + e.what() + "\n");
        Presence present;
        present.settings = present.player = present.game = present.minigame = present.stats = true;
        FixSaveGame(present);
    }
}

void SaveGame::FixSaveGame(Presence present) {
    Log::Error("FixSaveGame");
    try {
        if (!present.settings) {
            _settingsData = {};
        }
        if (!present.player) {
            _playerData = {};
        }
        if (!present.game) {
            _gameData = {};
        }
        if (!present.minigame) {
            _minigameData = {};
        }
        if (!present.stats) {
            _statsData = {};
        }
        if (!present.dice) {
            _diceData = {};
            _diceData = NewDiceData();
        }
        _preferences.SetInt("FixSaveGame", 1);
        _preferences.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("FixSaveGame\nex: ") + e.what() + "\n");
    }
}

void SaveGame::ClearDirtyFlags() {
    _settingsData.Dirty = _playerData.Dirty = _gameData.Dirty = _minigameData.Dirty =
        _diceData.Dirty = _statsData.Dirty = false;
}

void SaveGame::Save() {
    std::string error;
    const bool ok = FileManager::Save(SettingsDataKey, _settingsData, _settingsData.Dirty, error) &&
                    FileManager::Save(PlayerDataKey, _playerData, _playerData.Dirty, error) &&
                    FileManager::Save(GameDataKey, _gameData, _gameData.Dirty, error) &&
                    FileManager::Save(MiniGameDataKey, _minigameData, _minigameData.Dirty, error) &&
                    FileManager::Save(DiceDataKey, _diceData, _diceData.Dirty, error) &&
                    FileManager::Save(StatsDataKey, _statsData, _statsData.Dirty, error);
    if (ok) {
        ClearDirtyFlags();
        return;
    }
    Log::Error("Save\n" + PresenceLines(true, true, true, true, true, true) + "ex: " + error +
               "\n\n" + error);
    Presence all;
    all.settings = all.player = all.game = all.minigame = all.dice = all.stats = true;
    FixSaveGame(all);
}

void SaveGame::SavePlayer() {
    std::string error;
    if (FileManager::Save(PlayerDataKey, _playerData, true, error)) {
        return;
    }
    Log::Error("Save\n_playerData: True\nex: " + error + "\n\n" + error);
    Presence all;
    all.settings = all.player = all.game = all.minigame = all.dice = all.stats = true;
    FixSaveGame(all);
}

void SaveGame::OnApplicationPause(bool paused) {
    if (paused) {
        Save();
    }
}

}  // namespace Tesk::Save
