#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"
#include "support/TempDir.h"

namespace {

namespace Save = Tesk::Save;

class TwelveDice final : public Save::IDiceCatalogue {
public:
    std::vector<Save::DiceCatalogueEntry> SortById() override {
        std::vector<Save::DiceCatalogueEntry> entries;
        for (int32_t id = 1; id <= 12; ++id) {
            entries.push_back({id, id % 4 == 0});
        }
        return entries;
    }
};

// A store with every record dirty, as after a first start, in a fresh data folder.
struct Fixture {
    Tesk::Testing::TempDir dir;
    Tesk::MemoryPreferences prefs;
    TwelveDice catalogue;
    Save::SaveGame store{prefs, catalogue};

    Fixture() {
        Save::FileManager::SetPersistentDataPath(dir.Path);
        store.Load();
    }
    void DirtyAll() {
        store.SettingsData().Dirty = store.PlayerData().Dirty = store.GameData().Dirty =
            store.MiniGameData().Dirty = store.DiceData().Dirty = store.StatsData().Dirty = true;
    }
};

// A save written on the calling thread: six temp files flushed, renamed, the folder flushed.
void BM_SaveAllSixRecords(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.DirtyAll();
        f.store.Save();
    }
    int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Save::FileManager::DataPath())) {
        bytes += static_cast<int64_t>(entry.file_size());
    }
    state.counters["bytes_on_disk"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveAllSixRecords)->Unit(benchmark::kMicrosecond);

// What a save costs the frame when the writer thread flushes and renames: serialising the six
// records and handing them over. The writer is let finish between saves, outside the timing.
void BM_SaveAllSixRecordsFrameCost(benchmark::State& state) {
    Fixture f;
    f.store.UseWriterThread();
    for (auto _ : state) {
        f.DirtyAll();
        f.store.Save();
        state.PauseTiming();
        f.store.FinishWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAllSixRecordsFrameCost)->Unit(benchmark::kMicrosecond);

void BM_LoadAllSixRecords(benchmark::State& state) {
    Fixture f;
    f.store.Save();
    for (auto _ : state) {
        Save::SaveGame again(f.prefs, f.catalogue);
        again.Load();
        benchmark::DoNotOptimize(again.PlayerData().Level);
    }
}
BENCHMARK(BM_LoadAllSixRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
