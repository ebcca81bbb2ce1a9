#include "app/match/ScoreCard.h"

namespace Tesk {

Signal<ScoreCategory>& ScoreCard::OnScoreChosen() {
    static Signal<ScoreCategory> signal;
    return signal;
}

}  // namespace Tesk
