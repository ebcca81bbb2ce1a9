#include "core/save/MinigameData.h"

namespace Tesk::Save {

Signal<>& MinigameData::SpinsChanged() {
    static Signal<> signal;
    return signal;
}
Signal<>& MinigameData::ScratchesChanged() {
    static Signal<> signal;
    return signal;
}
Signal<>& MinigameData::SevenUpChanged() {
    static Signal<> signal;
    return signal;
}

int32_t MinigameData::GetRemaining(MiniGameType type) const {
    switch (type) {
        case MiniGameType::Spin:
            return Spin;
        case MiniGameType::Scratch:
            return Scratch;
        case MiniGameType::SevenUp:
            return SevenUp;
        case MiniGameType::None:
            break;
    }
    return 0;
}

void MinigameData::ChangeSpins(int32_t amount) {
    Spin += amount;
    Dirty = true;
    SpinsChanged().Emit();
    Events::Raise(_events, Events::TicketsChanged{MiniGameType::Spin, amount});
}
void MinigameData::ChangeScratches(int32_t amount) {
    Scratch += amount;
    Dirty = true;
    ScratchesChanged().Emit();
    Events::Raise(_events, Events::TicketsChanged{MiniGameType::Scratch, amount});
}
void MinigameData::ChangeSevenUp(int32_t amount) {
    SevenUp += amount;
    Dirty = true;
    SevenUpChanged().Emit();
    Events::Raise(_events, Events::TicketsChanged{MiniGameType::SevenUp, amount});
}

void MinigameData::SetScratches(int32_t amount) {
    if (Scratch < amount) {
        ChangeScratches(amount - Scratch);
    }
}
void MinigameData::SetSevenUp(int32_t amount) {
    if (SevenUp < amount) {
        ChangeSevenUp(amount - SevenUp);
    }
}

void MinigameData::SetAdWatched(MiniGameType type, bool watched) {
    switch (type) {
        case MiniGameType::Spin:
            SpinWatched = watched;
            break;
        case MiniGameType::Scratch:
            ScratchWatched = watched;
            break;
        case MiniGameType::SevenUp:
            SevenUpWatched = watched;
            break;
        case MiniGameType::None:
            return;
    }
    Dirty = true;
}

void MinigameData::InvokeAll() {
    SpinsChanged().Emit();
    ScratchesChanged().Emit();
    SevenUpChanged().Emit();
}

}  // namespace Tesk::Save
