#include "core/save/DiceData.h"

#include <algorithm>

#include "core/analytics/Analytics.h"
#include "core/save/SaveGame.h"

namespace Tesk::Save {

DiceData::DiceSave* DiceData::GetDice(int32_t id) {
    for (DiceSave& dice : DiceSaveData) {
        if (dice.DiceId == id) {
            return &dice;
        }
    }
    return nullptr;
}

void DiceData::AddDice(int32_t id, bool adDice) {
    if (GetDice(id) != nullptr) {
        return;
    }
    const auto at =
        std::ranges::find_if(DiceSaveData, [id](const DiceSave& d) { return d.DiceId > id; });
    DiceSaveData.insert(at, {id, false, false, adDice});
    Dirty = true;
}

void DiceData::PurchaseDice(int32_t id, const InfNumber& cost, PlayerData& payer) {
    DiceSave* dice = GetDice(id);
    if (dice == nullptr) {
        return;
    }
    dice->IsPurchased = true;
    Events::Raise(_events, Events::DiceBought{id});
    Dirty = true;
    if (!dice->AdDice) {
        payer.ChangeGold(-cost, Analytics::ItemTypes::Dice);
    }
}

void DiceData::SelectDice(int32_t id) {
    for (DiceSave& dice : DiceSaveData) {
        dice.IsUsing = dice.DiceId == id;
        if (dice.IsUsing) {
            DiceInUse = id;
        }
    }
    Dirty = true;
}

}  // namespace Tesk::Save
