#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bot/YatzyBot.h"
#include "core/dice/DiceCup.h"
#include "core/score/ExtraYatzyBonus.h"
#include "core/score/ScoreSheet.h"

namespace YatzyCli {

/// One turn played by the bot, as simulations play them: three rolls at most, each from
/// `roll()` (five values), the bot's holds between them, and the extra-Yatzy bonus before the
/// score is recorded. `observe(cup, result)` sees each decision before it is carried out.
template <typename RollFn, typename ObserveFn = void (*)(const Tesk::DiceCup&, const Tesk::Result&)>
void PlayBotTurn(
    Tesk::ScoreSheet& sheet, Tesk::DiceCup& cup, Tesk::YatzyBot& bot, RollFn&& roll,
    ObserveFn&& observe = [](const Tesk::DiceCup&, const Tesk::Result&) {}) {
    for (Tesk::DiceUI& die : cup.Die) {
        die.State = Tesk::DiceState::Default;
    }
    cup.RollCount = 3;
    while (true) {
        --cup.RollCount;
        cup.Roll(roll());
        cup.CancelPending();
        const Tesk::Result& r = bot.Decide(sheet, cup);
        observe(cup, r);
        if (r.Type == Tesk::ResultType::Reroll && cup.RollCount > 0) {
            for (Tesk::DiceUI& die : cup.Die) {
                die.State = Tesk::DiceState::Default;
            }
            for (int32_t index : r.KeepInfo->Indexes) {
                cup.Die[static_cast<size_t>(index)].State = Tesk::DiceState::Locked;
            }
            continue;
        }
        Tesk::GrantExtraYatzyBonus(sheet, cup);
        sheet.RecordScore(r.Category, static_cast<int32_t>(r.Value));
        return;
    }
}

}  // namespace YatzyCli
