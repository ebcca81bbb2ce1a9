#include "core/save/MinigameData.h"

#include <cstdlib>
#include <string_view>

#include "core/analytics/Analytics.h"

namespace Tesk::Save {
namespace {

using Analytics::Currency;
using Analytics::ItemTypes;

struct TicketKind {
    ItemTypes item;
    Currency currency;
    std::string_view resource;
    std::string_view itemId;
};

constexpr TicketKind kSpin{ItemTypes::Spin, Currency::Spin, "Spin", "MiniGame_Spin"};
constexpr TicketKind kScratch{ItemTypes::Scratch, Currency::Scratch, "Scratch", "MiniGame_Scratch"};
constexpr TicketKind kSevenUp{ItemTypes::SevenUp, Currency::SevenUp, "SevenUp", "MiniGame_SevenUp"};

void ChangeTickets(int32_t& counter, int32_t amount, bool& dirty, Signal<>& changed,
                   const TicketKind& kind) {
    counter += amount;
    dirty = true;
    changed.Emit();
    auto& analytics = Analytics::AnalyticsSink::Current();
    if (amount > 0) {
        analytics.SendMoneyEarnEvent(ItemTypes::Refresh, kind.currency, amount);
        analytics.SendResourcesEvent(Analytics::ResourceFlow::Source, kind.resource,
                                     static_cast<float>(amount), "MiniGame", kind.itemId);
    } else {
        const int64_t spent = std::llabs(static_cast<int64_t>(amount));
        analytics.SendMoneySpendEvent(kind.item, kind.currency, static_cast<double>(spent));
        analytics.SendResourcesEvent(Analytics::ResourceFlow::Sink, kind.resource,
                                     static_cast<float>(spent), "MiniGame", kind.itemId);
    }
}

}  // namespace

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
    ChangeTickets(Spin, amount, Dirty, SpinsChanged(), kSpin);
}
void MinigameData::ChangeScratches(int32_t amount) {
    ChangeTickets(Scratch, amount, Dirty, ScratchesChanged(), kScratch);
}
void MinigameData::ChangeSevenUp(int32_t amount) {
    ChangeTickets(SevenUp, amount, Dirty, SevenUpChanged(), kSevenUp);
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

void MinigameData::InvokeAll() {
    SpinsChanged().Emit();
    ScratchesChanged().Emit();
    SevenUpChanged().Emit();
}

}  // namespace Tesk::Save
