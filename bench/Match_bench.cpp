#include <benchmark/benchmark.h>

#include "core/match/SavedMatch.h"
#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"
#include "support/TempDir.h"

namespace {

namespace Save = Tesk::Save;
using Tesk::SavedMatch;

struct OneSkin final : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

// A match well under way: most of both sheets filled, a roll showing with two dice held.
SavedMatch HalfWay() {
    SavedMatch m;
    m.Mode = Save::PlayMode::Multi;
    m.Variant = Tesk::YatzyType::Yatzy;
    m.Bet = 500;
    m.OpponentName = "Ada";
    for (Tesk::ScoreCategory c : Tesk::CategoriesOf(m.Variant)) {
        if (static_cast<int>(c) <= 10) {
            m.Player.Scores[static_cast<size_t>(c)] = static_cast<int32_t>(c) * 3;
            m.Opponent.Scores[static_cast<size_t>(c)] = static_cast<int32_t>(c) * 2;
        }
    }
    m.Player.Dice = {6, 6, 3, 2, 6};
    m.Player.Locks = {true, true, false, false, true};
    m.Player.RollsLeft = 1;
    m.Rolled = true;
    m.RollRandom = {1, 2, 3, 4};
    m.DelayRandom = {5, 6, 7, 8};
    return m;
}

// What keeping the match's state after a step costs the frame: the text written and handed to
// the writer thread (the records themselves are not dirty mid-match). The writer is let finish
// between steps, outside the timing.
void BM_SaveMatchStateFrameCost(benchmark::State& state) {
    Tesk::Testing::TempDir dir;
    Tesk::MemoryPreferences prefs;
    OneSkin catalogue;
    Save::SaveGame store{prefs, catalogue};
    Save::FileManager::SetPersistentDataPath(dir.Path);
    store.Load();
    store.Save();
    store.UseWriterThread();
    SavedMatch match = HalfWay();
    for (auto _ : state) {
        match.Player.RollsLeft = match.Player.RollsLeft == 1 ? 2 : 1;
        store.SaveMatch(SavedMatch::kFileName, Tesk::ToJson(match));
        state.PauseTiming();
        store.FinishWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveMatchStateFrameCost)->Unit(benchmark::kMicrosecond);

void BM_ReadMatchState(benchmark::State& state) {
    const std::string text = Tesk::ToJson(HalfWay());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tesk::ReadSavedMatch(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadMatchState)->Unit(benchmark::kMicrosecond);

}  // namespace
