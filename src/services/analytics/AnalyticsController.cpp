#include "services/analytics/AnalyticsController.h"

#include <atomic>

namespace Tesk::Analytics {
namespace {

std::atomic<AnalyticsController*> s_instance{nullptr};

}  // namespace

AnalyticsController::AnalyticsController(IDesignService& service, ReportingGate& gate)
    : _service(service), _gate(gate) {
    AnalyticsController* none = nullptr;
    s_instance.compare_exchange_strong(none, this);
}

AnalyticsController::~AnalyticsController() {
    AnalyticsController* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

AnalyticsController* AnalyticsController::Instance() {
    return s_instance.load();
}

void AnalyticsController::SendDesignEvent(std::string_view name, float value) {
    if (!_gate.Open()) {
        return;
    }
    _service.Design(name, value == -1.0f ? std::nullopt : std::optional<float>(value), {});
}

void AnalyticsController::SendDesignEvent(std::string_view name,
                                          const std::vector<std::string>& eventParams,
                                          const std::vector<std::string>& eventValues) {
    if (!_gate.Open()) {
        return;
    }
    Params fields;
    fields.reserve(eventParams.size());
    for (size_t i = 0; i < eventParams.size() && i < eventValues.size(); ++i) {
        fields.push_back({eventParams[i], eventValues[i]});
    }
    _service.Design(name, std::nullopt, fields);
}

void AnalyticsController::SendDesignEventUngated(std::string_view name) {
    _service.Design(name, std::nullopt, {});
}

void AnalyticsController::SendResourcesEvent(ResourceFlow flow, std::string_view currency,
                                             float amount, std::string_view itemType,
                                             std::string_view id) {
    if (!_gate.Open()) {
        return;
    }
    _service.Resource(flow, currency, amount, itemType, id);
}

void AnalyticsController::SendProgressionEvent(std::string_view progression, std::string_view prog1,
                                               std::string_view prog2, std::string_view prog3,
                                               int32_t score) {
    if (!_gate.Open()) {
        return;
    }
    std::vector<std::string> levels{std::string(prog1)};
    if (!prog3.empty()) {
        levels.insert(levels.end(), {std::string(prog2), std::string(prog3)});
    } else if (!prog2.empty()) {
        levels.emplace_back(prog2);
    }
    _service.Progression(progression, levels,
                         score == -1 ? std::nullopt : std::optional<int32_t>(score));
}

void AnalyticsController::SendPayoutEvent(std::string_view slotName, int32_t currentMoney,
                                          int32_t bet, int32_t reward) {
    SendDesignEvent(std::string(slotName) + ":earned_reward",
                    {"Current_money", "Bet_amount", "Payout"},
                    {std::to_string(currentMoney), std::to_string(bet), std::to_string(reward)});
}

void AnalyticsController::SendErrorEvent(ErrorSeverity severity, std::string_view message) {
    if (!_gate.Open()) {
        return;
    }
    _service.Error(severity, message);
}

}  // namespace Tesk::Analytics
