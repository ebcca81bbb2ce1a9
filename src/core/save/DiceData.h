#pragma once

#include <cstdint>
#include <vector>

#include "core/events/GameEvents.h"
#include "core/math/InfNumber.h"

namespace Tesk::Save {

class PlayerData;

/// Which dice skins the player owns and which one is in use.
class DiceData {
public:
    /// One skin of the catalogue.
    struct DiceSave {
        int32_t DiceId = 0;
        bool IsPurchased = false;
        bool IsUsing = false;
        /// Unlocked by watching rewarded ads instead of paying gold.
        bool AdDice = false;

        bool operator==(const DiceSave&) const = default;
    };

    /// One entry per skin, in ascending id order when the store builds it.
    std::vector<DiceSave> DiceSaveData;
    int32_t DiceInUse = 0;
    bool Dirty = false;

    /// Marks a skin owned and, unless it is an ad skin, takes its price from `payer`'s gold.
    /// An id not in the list changes nothing.
    void PurchaseDice(int32_t id, const InfNumber& cost, PlayerData& payer);
    /// Makes `id` the skin in use (an unknown id leaves none in use and `DiceInUse` as it is).
    void SelectDice(int32_t id);
    /// The entry of `id`, or nullptr.
    DiceSave* GetDice(int32_t id);
    /// Adds a skin the record lacks, neither owned nor in use, in id order; one it holds
    /// already is left as it is.
    void AddDice(int32_t id, bool adDice);

    /// Where the record raises its purchases (the store's bus); none, the default, raises
    /// nothing. Not stored.
    void AttachEvents(Events::EventBus* bus) { _events = bus; }

private:
    Events::EventBus* _events = nullptr;
};

}  // namespace Tesk::Save
