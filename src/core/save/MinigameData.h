#pragma once

#include <cstdint>

#include "core/events/GameEvents.h"
#include "core/save/SaveEnums.h"
#include "core/signal/Signal.h"

namespace Tesk::Save {

/// The mini-games' tickets and the times their cooldowns run from.
class MinigameData {
public:
    int32_t Spin = 1;
    int32_t Scratch = 2;
    int32_t SevenUp = 5;
    /// Seconds since 1970-01-01 UTC of the last play, per game.
    double LastSpinTime = 0;
    double LastScratchTime = 0;
    double LastSevenUpTime = 0;
    /// Whether the game's rewarded-ad bonus was taken during the current cooldown.
    bool ScratchWatched = false;
    bool SevenUpWatched = false;
    bool SpinWatched = false;
    bool Dirty = false;

    static Signal<>& SpinsChanged();
    static Signal<>& ScratchesChanged();
    static Signal<>& SevenUpChanged();

    /// The tickets left for a game; 0 for `None`.
    int32_t GetRemaining(MiniGameType type) const;
    /// Add a signed number of tickets (no lower bound) and raise it.
    void ChangeSpins(int32_t amount);
    void ChangeScratches(int32_t amount);
    void ChangeSevenUp(int32_t amount);
    /// Raise the count to at least `amount`; nothing happens when it already is.
    void SetScratches(int32_t amount);
    void SetSevenUp(int32_t amount);
    /// Marks the game's rewarded-ad bonus as taken (or, at a refill, as available again).
    void SetAdWatched(MiniGameType type, bool watched);
    /// Raises the three events in order, for screens to refresh after a replacement.
    void InvokeAll();

    /// Where the record raises its ticket changes (the store's bus); none, the default,
    /// raises nothing. Not stored.
    void AttachEvents(Events::EventBus* bus) { _events = bus; }

private:
    Events::EventBus* _events = nullptr;
};

}  // namespace Tesk::Save
