#pragma once

#include <vector>

#include "core/events/GameEvents.h"

namespace Tesk::Testing {

/// A bus that keeps every event raised on it, in order.
class RecordingEvents {
public:
    RecordingEvents() {
        _connection = Bus.Subscribe([this](const Events::GameEvent& e) { Raised.push_back(e); });
    }
    RecordingEvents(const RecordingEvents&) = delete;
    RecordingEvents& operator=(const RecordingEvents&) = delete;

    Events::EventBus Bus;
    std::vector<Events::GameEvent> Raised;

private:
    Connection _connection;
};

}  // namespace Tesk::Testing
