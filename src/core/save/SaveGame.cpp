#include "core/save/SaveGame.h"

#include <stdexcept>

#include "core/log/Log.h"
#include "core/save/FileManager.h"
#include "core/save/SaveWriter.h"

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

// Takes a loaded record into place, remembering the first error met and the files that were
// there but could not be read.
template <typename T>
bool Take(std::string_view key, Expected<std::optional<T>>&& result, T& into,
          std::string& firstError, std::set<std::string, std::less<>>& damaged) {
    if (!result) {
        if (firstError.empty()) {
            firstError = result.Error();
        }
        damaged.emplace(key);
        return false;
    }
    if (!result.Value()) {
        return false;
    }
    into = std::move(*result.Value());
    return true;
}

}  // namespace

SaveGame::SaveGame(IPreferences& preferences, IDiceCatalogue& diceCatalogue)
    : _preferences(preferences), _diceCatalogue(diceCatalogue) {}

SaveGame::~SaveGame() {
    FinishWrites();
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
        // A link counts as a file whether or not it leads anywhere: it is damage to keep.
        if (std::filesystem::exists(
                std::filesystem::symlink_status(FileManager::PathFor(key), ec))) {
            return true;
        }
    }
    return false;
}

void SaveGame::Load() {
    if (!_readOnly) {
        FileManager::RemoveLeftovers(Keys);
    }
    bool restoreFirstTime = false;
    if (_preferences.GetInt("FirstTime", 0) == 0) {
        // Lost preferences must not wipe a player's progress: with save files present this is
        // not a first start, whatever the flag says.
        if (!AnySaveFileExists()) {
            FirstTime();
            return;
        }
        Log::Warning("FirstTime is not set but save files exist; loading them");
        restoreFirstTime = !_readOnly;
    }
    LoadFiles();
    if (restoreFirstTime) {
        // Written again so that the next start is an ordinary one.
        _preferences.SetInt("FirstTime", 1);
        _preferences.Save();
    }
}

void SaveGame::LoadFiles() {
    Presence present;
    std::string e;  // the first error met
    auto& d = _damaged;
    present.settings = Take(SettingsDataKey, FileManager::Load<Save::SettingsData>(SettingsDataKey),
                            _settingsData, e, d);
    present.player =
        Take(PlayerDataKey, FileManager::Load<Save::PlayerData>(PlayerDataKey), _playerData, e, d);
    present.game =
        Take(GameDataKey, FileManager::Load<Save::GameData>(GameDataKey), _gameData, e, d);
    present.minigame = Take(MiniGameDataKey, FileManager::Load<Save::MinigameData>(MiniGameDataKey),
                            _minigameData, e, d);
    present.dice =
        Take(DiceDataKey, FileManager::Load<Save::DiceData>(DiceDataKey), _diceData, e, d);
    _diceCatalogue.SortById();
    present.stats =
        Take(StatsDataKey, FileManager::Load<Save::StatsData>(StatsDataKey), _statsData, e, d);
    const std::string& firstError = e;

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

template <typename T>
bool SaveGame::Queue(std::string_view key, const T& record, std::vector<PendingWrite>& writes,
                     std::string& error) const {
    if (!record.Dirty) {
        return true;
    }
    auto bytes = FileManager::Serialize(record);
    if (!bytes) {
        error = bytes.Error();
        return false;
    }
    writes.push_back({std::string(key), std::move(bytes).Value(), _damaged.contains(key)});
    return true;
}

Expected<void> SaveGame::WriteNow(const std::vector<PendingWrite>& writes) {
    std::vector<std::string> notes;
    Expected<void> written = FileManager::WriteAll(writes, notes);
    for (const std::string& note : notes) {
        Log::Warning(note);
    }
    if (written) {
        for (const PendingWrite& write : writes) {
            _damaged.erase(write.Key);
        }
        if (!writes.empty()) {
            _savesFailing = false;
        }
    }
    return written;
}

void SaveGame::SaveFailed(const std::string& error, bool fullSave) {
    _savesFailing = true;
    if (fullSave) {
        Log::Error("Save\n" + PresenceLines(true, true, true, true, true, true) + "ex: " + error +
                   "\n\n" + error);
    } else {
        Log::Error("Save\n_playerData: True\nex: " + error + "\n\n" + error);
    }
    Presence all;
    all.settings = all.player = all.game = all.minigame = all.dice = all.stats = true;
    FixSaveGame(all);
}

void SaveGame::Save() {
    PollWrites();
    std::vector<PendingWrite> writes;
    std::string error;
    bool ok = Queue(SettingsDataKey, _settingsData, writes, error) &&
              Queue(PlayerDataKey, _playerData, writes, error) &&
              Queue(GameDataKey, _gameData, writes, error) &&
              Queue(MiniGameDataKey, _minigameData, writes, error) &&
              Queue(DiceDataKey, _diceData, writes, error) &&
              Queue(StatsDataKey, _statsData, writes, error);
    if (ok && _writer == nullptr) {
        Expected<void> written = WriteNow(writes);
        ok = written.HasValue();
        error = written.Error();
    }
    if (!ok) {
        SaveFailed(error, true);
        return;
    }
    if (_writer != nullptr) {
        for (const PendingWrite& write : writes) {
            _damaged.erase(write.Key);
        }
        _writer->Submit(std::move(writes), true);
    }
    ClearDirtyFlags();
}

void SaveGame::SavePlayer() {
    PollWrites();
    std::vector<PendingWrite> writes;
    std::string error;
    auto bytes = FileManager::Serialize(_playerData);
    if (bytes) {
        writes.push_back({std::string(PlayerDataKey), std::move(bytes).Value(),
                          _damaged.contains(PlayerDataKey)});
        if (_writer != nullptr) {
            _damaged.erase(std::string(PlayerDataKey));
            _writer->Submit(std::move(writes), false);
            return;
        }
        Expected<void> written = WriteNow(writes);
        if (written) {
            return;
        }
        error = written.Error();
    } else {
        error = bytes.Error();
    }
    _playerData.Dirty = true;  // the next save tries again
    SaveFailed(error, false);
}

void SaveGame::UseWriterThread() {
    if (_writer == nullptr) {
        _writer = std::make_unique<SaveWriter>();
    }
}

void SaveGame::MarkDirty(std::string_view key) {
    if (key == SettingsDataKey) {
        _settingsData.Dirty = true;
    } else if (key == PlayerDataKey) {
        _playerData.Dirty = true;
    } else if (key == GameDataKey) {
        _gameData.Dirty = true;
    } else if (key == MiniGameDataKey) {
        _minigameData.Dirty = true;
    } else if (key == DiceDataKey) {
        _diceData.Dirty = true;
    } else if (key == StatsDataKey) {
        _statsData.Dirty = true;
    }
}

void SaveGame::PollWrites() {
    if (_writer == nullptr) {
        return;
    }
    for (SaveWriter::Outcome& outcome : _writer->TakeFinished()) {
        for (const std::string& note : outcome.Notes) {
            Log::Warning(note);
        }
        if (outcome.Result) {
            _savesFailing = false;
            continue;
        }
        // As a failed save on this thread: the records stay dirty for the next save to retry,
        // and a file still to be set aside stays so.
        for (const std::string& key : outcome.SetAsideKeys) {
            _damaged.insert(key);
        }
        for (const std::string& key : outcome.Keys) {
            MarkDirty(key);
        }
        SaveFailed(outcome.Result.Error(), outcome.FullSave);
    }
}

void SaveGame::FinishWrites() {
    if (_writer != nullptr) {
        _writer->WaitUntilIdle();
        PollWrites();
    }
}

void SaveGame::OnApplicationPause(bool paused) {
    if (paused) {
        Save();
    }
}

}  // namespace Tesk::Save
