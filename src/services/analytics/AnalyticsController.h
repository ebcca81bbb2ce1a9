#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/Analytics.h"
#include "services/analytics/AnalyticsServices.h"

namespace Tesk::Analytics {

/// The secondary analytics service's sender: every event of a player who does not report is
/// dropped. Sends may come from any thread.
class AnalyticsController {
public:
    AnalyticsController(IDesignService& service, ReportingGate& gate);
    ~AnalyticsController();
    AnalyticsController(const AnalyticsController&) = delete;
    AnalyticsController& operator=(const AnalyticsController&) = delete;

    /// The run's sender; the first one made holds the place.
    static AnalyticsController* Instance();

    /// With a value unless `value` is -1.
    void SendDesignEvent(std::string_view name, float value = -1.0f);
    /// Custom fields, names and values paired by position.
    void SendDesignEvent(std::string_view name, const std::vector<std::string>& eventParams,
                         const std::vector<std::string>& eventValues);
    /// A design event that every player sends, reporting or not.
    void SendDesignEventUngated(std::string_view name);
    void SendResourcesEvent(ResourceFlow flow, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view id);
    /// One to three levels (the deepest given picks the form); `score` -1 sends none.
    void SendProgressionEvent(std::string_view progression, std::string_view prog1,
                              std::string_view prog2, std::string_view prog3, int32_t score = -1);
    /// Design event "<slotName>:earned_reward" with the balance, the bet and the payout.
    void SendPayoutEvent(std::string_view slotName, int32_t currentMoney, int32_t bet,
                         int32_t reward);
    void SendErrorEvent(ErrorSeverity severity, std::string_view message);

private:
    IDesignService& _service;
    ReportingGate& _gate;
};

}  // namespace Tesk::Analytics
