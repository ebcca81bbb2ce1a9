#pragma once

#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"

namespace Tesk::Analytics {

/// Makes the analytics calls that `event` stands for, in their order: the one place where the
/// game's events get their names and parameters. An event without analytics makes none.
void Report(const Events::GameEvent& event, IAnalyticsSink& sink);

}  // namespace Tesk::Analytics
