#include "core/save/SaveGame.h"

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "core/log/Log.h"
#include "core/save/FileManager.h"
#include "core/save/SaveWriter.h"

namespace Tesk::Save {
namespace {

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// One "<record>: True|False" line per record, in the list's order.
std::string PresenceLines(const std::array<bool, kRecordCount>& present) {
    std::string lines;
    size_t i = 0;
    ForEachRecordEntry([&](const auto& entry) {
        lines.append(entry.ReportName).append(": ").append(TrueFalse(present[i++])).append("\n");
    });
    return lines;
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
}

bool SaveGame::AnySaveFileExists() const {
    std::error_code ec;
    for (std::string_view key : Keys) {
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
            AttachEvents();
            return;
        }
        Log::Warning("FirstTime is not set but save files exist; loading them");
        restoreFirstTime = !_readOnly;
    }
    LoadFiles();
    AttachEvents();
    if (restoreFirstTime) {
        // Written again so that the next start is an ordinary one.
        _preferences.SetInt("FirstTime", 1);
        _preferences.Save();
    }
}

void SaveGame::LoadFiles() {
    Presence present;
    std::string firstError;
    size_t i = 0;
    ForEachRecord(*this, [&](const auto& entry, auto& record) {
        using T = std::remove_cvref_t<decltype(record)>;
        present.Of[i++] =
            Take(entry.Key, FileManager::Load<T>(entry.Key), record, firstError, _damaged);
        if constexpr (std::is_same_v<T, Save::DiceData>) {
            // Everyone who reads the catalogue from here on sees it in id order.
            _diceCatalogue.SortById();
        }
    });

    if (present.All()) {
        ClearDirtyFlags();
        return;
    }
    std::string report = "Load\nFirstTime: " + std::to_string(_preferences.GetInt("FirstTime")) +
                         "\nFixSaveGame: " + std::to_string(_preferences.GetInt("FixSaveGame")) +
                         "\n" + PresenceLines(present.Of);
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
        ForEachRecord(*this, [](const auto&, auto& record) { record = {}; });
        DiceData() = NewDiceData();
        StatsData().SoloGameStats.MaxGold = PlayerData().Gold;
        StatsData().MultiplayerGameStats.MaxGold = PlayerData().Gold;
        ForEachRecord(*this, [](const auto&, auto& record) { record.Dirty = true; });
        _preferences.SetInt("FirstTime", 1);
        _preferences.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("FirstTime\nex: ") + e.what() + "\n");
        // Only the dice record is left to make: the others are new already.
        Presence present;
        present.Of.fill(true);
        present.Of[IndexOf<Save::DiceData>()] = false;
        FixSaveGame(present);
    }
}

void SaveGame::FixSaveGame(Presence present) {
    Log::Error("FixSaveGame");
    try {
        size_t i = 0;
        ForEachRecord(*this, [&](const auto&, auto& record) {
            if (!present.Of[i++]) {
                record = {};
            }
        });
        // A new dice record lists the catalogue, which may fail: the other records are new by
        // then.
        if (!present.Of[IndexOf<Save::DiceData>()]) {
            DiceData() = NewDiceData();
        }
        _preferences.SetInt("FixSaveGame", 1);
        _preferences.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("FixSaveGame\nex: ") + e.what() + "\n");
    }
    AttachEvents();
}

bool SaveGame::Presence::All() const {
    return std::ranges::all_of(Of, [](bool present) { return present; });
}

void SaveGame::AttachEvents() {
    ForEachRecord(*this, [this](const auto&, auto& record) {
        if constexpr (requires { record.AttachEvents(_events); }) {
            record.AttachEvents(_events);
        }
    });
}

void SaveGame::ClearDirtyFlags() {
    ForEachRecord(*this, [](const auto&, auto& record) { record.Dirty = false; });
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
    writes.push_back(
        PendingWrite::Of(std::string(key), std::move(bytes).Value(), _damaged.contains(key)));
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
    // One report for a run of failing saves: a folder that refused one refuses the next.
    const bool reported = _savesFailing;
    _savesFailing = true;
    if (reported) {
        return;
    }
    Presence all;
    all.Of.fill(true);
    if (fullSave) {
        Log::Error("Save\n" + PresenceLines(all.Of) + "ex: " + error + "\n\n" + error);
    } else {
        Log::Error("Save\n" + std::string(EntryOf<Save::PlayerData>().ReportName) +
                   ": True\nex: " + error + "\n\n" + error);
    }
    FixSaveGame(all);
}

void SaveGame::Save() {
    PollWrites();
    std::vector<PendingWrite> writes;
    std::string error;
    bool ok = true;
    ForEachRecord(*this, [&](const auto& entry, const auto& record) {
        ok = ok && Queue(entry.Key, record, writes, error);
    });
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

void SaveGame::TakeCloudCopy(Save::CloudData copy, std::string userId, std::string userName) {
    SetPlayerData(std::move(copy.PlayerData));
    SetMiniGameData(std::move(copy.MinigameData));
    SetDiceData(std::move(copy.DiceData));
    SetStatsData(std::move(copy.StatsData));
    PlayerData().UserID = std::move(userId);
    PlayerData().PlayerName = std::move(userName);
    MiniGameData().Dirty = true;
    DiceData().Dirty = true;
    StatsData().Dirty = true;
}

void SaveGame::SavePlayer() {
    PollWrites();
    std::vector<PendingWrite> writes;
    std::string error;
    auto bytes = FileManager::Serialize(PlayerData());
    if (bytes) {
        writes.push_back(PendingWrite::Of(std::string(PlayerDataKey), std::move(bytes).Value(),
                                          _damaged.contains(PlayerDataKey)));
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
    PlayerData().Dirty = true;  // the next save tries again
    SaveFailed(error, false);
}

void SaveGame::SaveOutcome() {
    if (_writer != nullptr) {
        Save();
    }
}

void SaveGame::SaveWith(PendingWrite extra) {
    // As with an outcome, only the game's store writes at once; a tool's or a test's keeps no
    // match.
    if (_readOnly || _writer == nullptr) {
        return;
    }
    PollWrites();
    std::vector<PendingWrite> writes;
    std::string error;
    bool ok = true;
    ForEachRecord(*this, [&](const auto& entry, const auto& record) {
        ok = ok && Queue(entry.Key, record, writes, error);
    });
    if (!ok) {
        SaveFailed(error, true);
        return;
    }
    // A removal goes after the records it relies on (a payout before its match goes); a match
    // file ahead of them, so no stake reaches the disk without the match it was taken for.
    if (extra.Remove) {
        writes.push_back(std::move(extra));
    } else {
        writes.insert(writes.begin(), std::move(extra));
    }
    for (const PendingWrite& write : writes) {
        _damaged.erase(write.Key);
    }
    _writer->Submit(std::move(writes), true);
    ClearDirtyFlags();
}

void SaveGame::SaveMatch(std::string_view fileName, std::string_view text) {
    SaveWith({.Key = std::string(fileName),
              .Bytes = std::vector<uint8_t>(text.begin(), text.end()),
              .SetAsideFirst = false,
              .FileName = std::string(fileName),
              .Remove = false});
}

void SaveGame::EndMatch(std::string_view fileName) {
    SaveWith({.Key = std::string(fileName),
              .Bytes = {},
              .SetAsideFirst = false,
              .FileName = std::string(fileName),
              .Remove = true});
}

void SaveGame::UseWriterThread() {
    if (_writer == nullptr) {
        _writer = std::make_unique<SaveWriter>();
    }
}

void SaveGame::MarkDirty(std::string_view key) {
    ForEachRecord(*this, [&](const auto& entry, auto& record) {
        if (entry.Key == key) {
            record.Dirty = true;
        }
    });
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
