#pragma once

#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/signal/Signal.h"

namespace Tesk::Analytics {

/// Hands every event raised on a bus to a sink through the catalogue while it lives. Both are
/// borrowed and must outlive it.
class AnalyticsReporter {
public:
    AnalyticsReporter(Events::EventBus& bus, IAnalyticsSink& sink);

private:
    Connection _connection;
};

}  // namespace Tesk::Analytics
