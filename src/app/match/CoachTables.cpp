#include "app/match/CoachTables.h"

#include <chrono>

#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

bool CoachTables::IsOn(Save::SaveGame* store) {
    return store != nullptr && store->Preferences().GetInt(kPreference, 0) == 1;
}

void CoachTables::SetOn(Save::SaveGame& store, bool on) {
    store.Preferences().SetInt(kPreference, on ? 1 : 0);
    store.Preferences().Save();
}

void CoachTables::Awake() {
    // Kept for the run: a table once read serves every later match.
    GetGameObject().DontDestroyOnLoad();
}

void CoachTables::Request(YatzyType type) {
    Slot& slot = SlotOf(type);
    if (slot.Table || slot.Pending.valid() || _folder.empty()) {
        return;
    }
    // The game's own bonuses: the coach judges the match as it is scored.
    slot.Pending = OptimalTable::LoadOrSolveAsync(_folder, type, OptimalRules::Game);
}

const OptimalTable* CoachTables::Ready(YatzyType type) {
    Slot& slot = SlotOf(type);
    if (!slot.Table && slot.Pending.valid() &&
        slot.Pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        slot.Table = slot.Pending.get();
        slot.Pending = {};
    }
    return slot.Table.get();
}

void CoachTables::Provide(YatzyType type, std::shared_ptr<const OptimalTable> table) {
    Slot& slot = SlotOf(type);
    slot.Table = std::move(table);
    slot.Pending = {};
}

}  // namespace Tesk::App
