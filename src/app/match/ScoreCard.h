#pragma once

#include "core/score/ScoreCategory.h"
#include "core/signal/Signal.h"

namespace Tesk {

/// A category's card on the score table. The table raises the class-level `OnScoreChosen`
/// when the player taps an open card; the match controller listens while it lives.
class ScoreCard {
public:
    static Signal<ScoreCategory>& OnScoreChosen();
};

}  // namespace Tesk
