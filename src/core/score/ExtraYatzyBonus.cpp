#include "core/score/ExtraYatzyBonus.h"

#include "core/dice/DiceCup.h"
#include "core/score/ScoreSheet.h"

namespace Tesk {

bool GrantExtraYatzyBonus(ScoreSheet& sheet, const DiceCup& cup) {
    if (!sheet.IsScoreRecorded(ScoreCategory::Yatzy) || !cup.IsAllSame()) {
        return false;
    }
    sheet.Bonus += kExtraYatzyBonus;
    return true;
}

}  // namespace Tesk
