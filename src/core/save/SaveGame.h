#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/events/GameEvents.h"
#include "core/prefs/Preferences.h"
#include "core/save/CloudData.h"
#include "core/save/FileManager.h"
#include "core/save/RecordList.h"

namespace Tesk::Save {

/// One skin of the dice catalogue as the store needs it.
struct DiceCatalogueEntry {
    int32_t DiceId = 0;
    bool IsUnlockableAds = false;
};

/// What the store needs of the dice catalogue: to put it in ascending id order (everyone who
/// reads the catalogue afterwards sees that order) and to list it.
class IDiceCatalogue {
public:
    virtual ~IDiceCatalogue() = default;
    /// Sorts the catalogue by ascending id, in place, and lists it in that order.
    virtual std::vector<DiceCatalogueEntry> SortById() = 0;
};

/// The single owner of the six save records for the whole run. It loads them once (a first
/// start creates them, a damaged or missing file is repaired from defaults), hands them out
/// by reference, and writes the changed ones when the app goes to the background.
class SaveWriter;

class SaveGame {
public:
    static constexpr std::string_view SettingsDataKey = EntryOf<Save::SettingsData>().Key;
    static constexpr std::string_view PlayerDataKey = EntryOf<Save::PlayerData>().Key;
    static constexpr std::string_view GameDataKey = EntryOf<Save::GameData>().Key;
    static constexpr std::string_view MiniGameDataKey = EntryOf<Save::MinigameData>().Key;
    static constexpr std::string_view DiceDataKey = EntryOf<Save::DiceData>().Key;
    static constexpr std::string_view StatsDataKey = EntryOf<Save::StatsData>().Key;

    /// The keys in the order records are loaded and saved (`kRecordList`'s).
    static constexpr std::array<std::string_view, kRecordCount> Keys = RecordKeys();

    /// The borrowed preferences and catalogue must outlive the store. Does not load yet.
    SaveGame(IPreferences& preferences, IDiceCatalogue& diceCatalogue);
    /// Waits for the writes handed to the writer thread, if any.
    ~SaveGame();
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    /// The preference store beside the records (the first-start flags, the cooldowns' real
    /// time).
    IPreferences& Preferences() { return _preferences; }

    /// Fills the six records: first start, files, or repair. Called once at creation.
    void Load();
    /// Writes every dirty record, then clears all six flags.
    void Save();
    /// Writes the player record at once, dirty or not.
    void SavePlayer();
    /// A payout or a purchase has changed the records: the game's store (the one with a
    /// writer thread) hands what changed to the writer now, before the player is shown it,
    /// so a crash or a kill a moment later cannot take it back. A store without a writer (a
    /// tool's, a test's) keeps it for its next save.
    void SaveOutcome();
    /// A match in progress has moved on: `text` replaces its file (`fileName` in the records'
    /// folder) in the same round as the records that changed, so the file never runs ahead of
    /// the stake it was played for. Only the game's store (with a writer thread) keeps a
    /// match.
    void SaveMatch(std::string_view fileName, std::string_view text);
    /// The match is over (settled or given up): its file goes, after the records that
    /// changed are written.
    void EndMatch(std::string_view fileName);
    /// The app went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);

    /// From now on saves only serialise the records and hand the bytes to a writer thread,
    /// which writes, flushes and renames them; its failures are acted on by `PollWrites`
    /// (logged, the records made dirty again, the repair run), as a failed save would be.
    void UseWriterThread();
    /// Takes in what the writer thread has finished; call once a frame. Without a writer
    /// thread it does nothing.
    void PollWrites();
    /// Waits until every save handed over is on disk, then acts on the outcome (at quit).
    void FinishWrites();
    /// Whether the last save that finished failed (its records wait, dirty, for the next
    /// one): what is not on disk yet will be lost if the game ends now. A write that
    /// succeeds clears it.
    bool SavesFailing() const { return _savesFailing; }
    /// Saves are known to fail before the first is tried (the data folder cannot be used, and
    /// the player has been told): their failures are not reported again until one gets
    /// through.
    void AssumeSavesFailing() { _savesFailing = true; }
    /// An inspecting tool's store: it never touches the disk (no leftover temporary files are
    /// removed, no damaged file is set aside).
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }

    /// The record of type `T` (what `ForEachRecord` visits the store by).
    template <ListedRecord T>
    T& Get() {
        return _records.Get<T>();
    }
    Save::SettingsData& SettingsData() { return Get<Save::SettingsData>(); }
    Save::PlayerData& PlayerData() { return Get<Save::PlayerData>(); }
    Save::GameData& GameData() { return Get<Save::GameData>(); }
    Save::MinigameData& MiniGameData() { return Get<Save::MinigameData>(); }
    Save::DiceData& DiceData() { return Get<Save::DiceData>(); }
    Save::StatsData& StatsData() { return Get<Save::StatsData>(); }
    const Save::SettingsData& SettingsData() const { return _records.Get<Save::SettingsData>(); }
    const Save::PlayerData& PlayerData() const { return _records.Get<Save::PlayerData>(); }
    const Save::GameData& GameData() const { return _records.Get<Save::GameData>(); }
    // Replacing a record keeps it raising on the store's bus.
    void SetSettingsData(Save::SettingsData record) { Replace(SettingsData(), std::move(record)); }
    void SetPlayerData(Save::PlayerData record) { Replace(PlayerData(), std::move(record)); }
    void SetGameData(Save::GameData record) { Replace(GameData(), std::move(record)); }
    void SetMiniGameData(Save::MinigameData record) { Replace(MiniGameData(), std::move(record)); }
    void SetDiceData(Save::DiceData record) { Replace(DiceData(), std::move(record)); }
    void SetStatsData(Save::StatsData record) { Replace(StatsData(), std::move(record)); }
    /// Takes the progress of the cloud copy: its four records replace the player, mini-game,
    /// dice and statistics records, the player is named after the account `userName` of id
    /// `userId`, and the three others are marked to be saved (the caller writes the player
    /// record at once). The settings and the game's set-up stay this device's.
    void TakeCloudCopy(Save::CloudData copy, std::string userId, std::string userName);

    /// The bus the records raise their changes on (the run's; none raises nothing). The store
    /// attaches it to its records now and whenever it creates, loads, repairs or replaces them.
    void SetEvents(Events::EventBus* bus) {
        _events = bus;
        AttachEvents();
    }

private:
    // Which records were read, in the list's order.
    struct Presence {
        std::array<bool, kRecordCount> Of{};
        bool All() const;
    };

    template <typename T>
    bool Queue(std::string_view key, const T& record, std::vector<PendingWrite>& writes,
               std::string& error) const;
    Expected<void> WriteNow(const std::vector<PendingWrite>& writes);
    void SaveWith(PendingWrite extra);
    void SaveFailed(const std::string& error, bool fullSave);
    void MarkDirty(std::string_view key);
    void LoadFiles();
    void FirstTime();
    void FixSaveGame(Presence present);
    bool AnySaveFileExists() const;
    Save::DiceData NewDiceData();
    void ClearDirtyFlags();
    void AttachEvents();
    template <typename T>
    void Replace(T& record, T&& replacement) {
        record = std::move(replacement);
        AttachEvents();
    }

    IPreferences& _preferences;
    IDiceCatalogue& _diceCatalogue;
    RecordSet _records;
    Events::EventBus* _events = nullptr;
    // Records whose file was there but could not be read: set aside before it is replaced.
    std::set<std::string, std::less<>> _damaged;
    bool _readOnly = false;
    bool _savesFailing = false;
    std::unique_ptr<SaveWriter> _writer;
};

}  // namespace Tesk::Save
