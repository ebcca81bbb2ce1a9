#include "services/analytics/AnalyticsReporter.h"

#include "services/analytics/AnalyticsCatalogue.h"

namespace Tesk::Analytics {

AnalyticsReporter::AnalyticsReporter(Events::EventBus& bus, IAnalyticsSink& sink)
    : _connection(bus.Subscribe([&sink](const Events::GameEvent& event) { Report(event, sink); })) {
}

}  // namespace Tesk::Analytics
