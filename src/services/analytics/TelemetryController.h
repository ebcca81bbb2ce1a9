#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/analytics/Analytics.h"
#include "services/analytics/AnalyticsServices.h"

namespace Tesk::Analytics {

/// What the device tells about itself, read on the main thread at start.
struct DeviceFacts {
    /// The language's English name ("English").
    std::string Language;
    std::string OperatingSystem;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t MemoryMb = 0;
};

/// The primary analytics service's sender. Events of a player who does not report are
/// dropped; until the service is ready they wait in one queue per kind and are sent, in their
/// order, from the worker that found it ready. Sends may come from any thread.
class TelemetryController {
public:
    TelemetryController(ITelemetryService& service, ReportingGate& gate, DeviceFacts device,
                        Engine::MainThreadQueue* mainThread = nullptr);
    /// Waits for the start's worker (the service's check and the first flush).
    ~TelemetryController();
    TelemetryController(const TelemetryController&) = delete;
    TelemetryController& operator=(const TelemetryController&) = delete;

    /// The run's sender; null before one is made and after it is gone. The first one made
    /// holds the place.
    static TelemetryController* Instance();

    /// Starts the device facts and the service's check on a worker; once.
    void InitTelemetry();

    void SendCustomEvent(std::string_view eventName, std::string_view eventParamName,
                         std::string_view paramValueString, double paramValueDouble,
                         int32_t paramValueInt);
    void SendCustomEventParam(std::string_view eventName, const CustomParams* customParams);
    void SendMoneyEarnEvent(ItemTypes itemType, Currency currencyName, double currencyValue);
    void SendMoneySpendEvent(ItemTypes itemBought, Currency currencyName, double currencyValue);
    /// `adValue` is in micro-units of `adCurrency`.
    void SendAdImpressionEvent(std::string_view adPlatform, std::string_view adFormat,
                               std::string_view adSource, std::string_view adUnitName,
                               std::string_view adCurrency, double adValue);
    void SendTutorialStartEvent();
    void SendTutorialEndEvent();
    void SendMetaDataEvent();

    void SendException(std::string_view what);
    void SetCrashLog(std::string_view line);
    void SetCrashKeyValue(std::string_view key, std::string_view value);

    /// Sends what waited for the service, kind by kind, the gate asked again.
    void ProcessPendingEvents();
    /// Drops everything waiting (the player stopped sharing).
    void DiscardPending();

    bool Ready() const;

private:
    struct CustomEventParams {
        std::string EventName, EventParam, ParamValueString;
        double ParamValueDouble;
        int32_t ParamValueInt;
    };
    struct CustomEventCustomParams {
        std::string EventName;
        bool HasParams;
        CustomParams Params;
    };
    struct MoneyEventParams {
        ItemTypes Item;
        Currency CurrencyName;
        double CurrencyValue;
    };
    struct AdImpressionEventParams {
        std::string AdPlatform, AdFormat, AdSource, AdUnitName, AdCurrency;
        double AdValue;
    };

    void StartUp();
    void Money(std::string_view event, ItemTypes item, Currency currency, double value,
               bool lowerFirst);

    ITelemetryService& _service;
    ReportingGate& _gate;
    DeviceFacts _device;
    ThreadLog _log;

    mutable std::mutex _mutex;
    bool _telemetryReady = false;
    std::vector<CustomEventParams> _customEventsToSend;
    std::vector<CustomEventCustomParams> _customEventsWithCustomParamsToSend;
    std::vector<MoneyEventParams> _moneyEarnEventsToSend;
    std::vector<MoneyEventParams> _moneySpendEventsToSend;
    std::vector<AdImpressionEventParams> _adImpressionEventsToSend;
    bool _sendTutorialStartEvent = false;
    bool _sendTutorialEndEvent = false;

    bool _started = false;
    std::thread _worker;
};

}  // namespace Tesk::Analytics
