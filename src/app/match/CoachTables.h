#pragma once

#include <array>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>

#include "core/optimal/OptimalPlay.h"
#include "core/score/ScoreCategory.h"
#include "engine/scene/Component.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

/// The run's tables of optimal play for the coach, one per variant: read from the data
/// folder's cache, or solved and cached there the first time, always on a worker thread, so
/// no frame ever waits for one. Asked for when the coach is switched on and when a match with
/// the coach begins; a table is kept for the rest of the run once it has arrived.
class CoachTables : public Engine::Component {
public:
    /// The preference that holds the settings' coach switch (1 on; off when missing).
    static constexpr std::string_view kPreference = "Coach";

    /// Without a folder, only tables given by `Provide` arrive.
    explicit CoachTables(std::filesystem::path folder) : _folder(std::move(folder)) {}

    static bool IsOn(Save::SaveGame* store);
    static void SetOn(Save::SaveGame& store, bool on);

    /// Starts reading or solving `type`'s table unless it is under way or there.
    void Request(YatzyType type);
    /// The table once it has arrived; none before (never waits).
    const OptimalTable* Ready(YatzyType type);
    /// A table given as is (tests, and tools that hold one already).
    void Provide(YatzyType type, std::shared_ptr<const OptimalTable> table);

protected:
    void Awake() override;

private:
    struct Slot {
        std::shared_future<std::shared_ptr<const OptimalTable>> Pending;
        std::shared_ptr<const OptimalTable> Table;
    };
    Slot& SlotOf(YatzyType type) { return _slots[type == YatzyType::Yatzy ? 0 : 1]; }

    std::filesystem::path _folder;
    std::array<Slot, 2> _slots;
};

}  // namespace Tesk::App
