#include "services/analytics/TelemetryController.h"

#include <atomic>
#include <cctype>
#include <utility>

#include "engine/services/MainThreadQueue.h"

namespace Tesk::Analytics {
namespace {

std::atomic<TelemetryController*> s_instance{nullptr};

std::string LowerFirst(std::string_view name) {
    std::string out(name);
    if (!out.empty()) {
        out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    }
    return out;
}

}  // namespace

void ThreadLog::Write(LogLevel level, std::string message) const {
    if (std::this_thread::get_id() == _owner) {
        Tesk::Log::Write(level, message);
    } else if (_mainThread != nullptr) {
        _mainThread->Post(
            [level, message = std::move(message)] { Tesk::Log::Write(level, message); });
    }
}

TelemetryController::TelemetryController(ITelemetryService& service, ReportingGate& gate,
                                         DeviceFacts device, Engine::MainThreadQueue* mainThread)
    : _service(service), _gate(gate), _device(std::move(device)), _log(mainThread) {
    TelemetryController* none = nullptr;
    s_instance.compare_exchange_strong(none, this);
}

TelemetryController::~TelemetryController() {
    if (_worker.joinable()) {
        _worker.join();
    }
    TelemetryController* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

TelemetryController* TelemetryController::Instance() {
    return s_instance.load();
}

bool TelemetryController::Ready() const {
    const std::lock_guard lock(_mutex);
    return _telemetryReady;
}

void TelemetryController::InitTelemetry() {
    if (_started || Ready()) {
        return;
    }
    _started = true;
    _worker = std::thread([this] { StartUp(); });
}

void TelemetryController::StartUp() {
    SendMetaDataEvent();
    const std::string status = _service.CheckDependencies();
    if (!status.empty()) {
        _log.Write(LogLevel::Error, "Could not resolve all analytics dependencies: " + status);
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _telemetryReady = true;
    }
    ProcessPendingEvents();
}

void TelemetryController::SendCustomEvent(std::string_view eventName,
                                          std::string_view eventParamName,
                                          std::string_view paramValueString,
                                          double paramValueDouble, int32_t paramValueInt) {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _customEventsToSend.push_back({std::string(eventName), std::string(eventParamName),
                                           std::string(paramValueString), paramValueDouble,
                                           paramValueInt});
            return;
        }
    }
    if (eventParamName.empty()) {
        _service.LogEvent(eventName, {});
    } else if (!paramValueString.empty()) {
        _service.LogEvent(eventName,
                          {{std::string(eventParamName), std::string(paramValueString)}});
    } else if (paramValueDouble != kNoDouble) {
        _service.LogEvent(eventName, {{std::string(eventParamName), paramValueDouble}});
    } else if (paramValueInt == kNoInt) {
        _log.Write(LogLevel::Warning, "Cannot send an event with parameter without its value!");
    } else {
        _service.LogEvent(eventName,
                          {{std::string(eventParamName), static_cast<int64_t>(paramValueInt)}});
    }
}

void TelemetryController::SendCustomEventParam(std::string_view eventName,
                                               const CustomParams* customParams) {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _customEventsWithCustomParamsToSend.push_back(
                {std::string(eventName), customParams != nullptr,
                 customParams != nullptr ? *customParams : CustomParams{}});
            return;
        }
    }
    Params params;
    if (customParams != nullptr) {
        const auto& names = customParams->EventParams;
        const auto& values = customParams->ParamValueStrings;
        params.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            params.push_back({names[i], i < values.size() ? values[i] : std::string()});
        }
    }
    _service.LogEvent(eventName, params);
}

void TelemetryController::Money(std::string_view event, ItemTypes item, Currency currency,
                                double value, bool lowerFirst) {
    Params params;
    auto name = [&](std::string_view n) { return lowerFirst ? LowerFirst(n) : std::string(n); };
    if (item != ItemTypes::None) {
        params.push_back({std::string(Standard::ItemName), name(ItemTypeName(item))});
    }
    if (currency != Currency::None) {
        params.push_back(
            {std::string(Standard::VirtualCurrencyName), name(CurrencyName(currency))});
    }
    if (value != kNoDouble) {
        params.push_back({std::string(Standard::Value), value});
    }
    _service.LogEvent(event, params);
}

void TelemetryController::SendMoneyEarnEvent(ItemTypes itemType, Currency currencyName,
                                             double currencyValue) {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _moneyEarnEventsToSend.push_back({itemType, currencyName, currencyValue});
            return;
        }
    }
    Money(Standard::EarnVirtualCurrency, itemType, currencyName, currencyValue, true);
}

void TelemetryController::SendMoneySpendEvent(ItemTypes itemBought, Currency currencyName,
                                              double currencyValue) {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _moneySpendEventsToSend.push_back({itemBought, currencyName, currencyValue});
            return;
        }
    }
    Money(Standard::SpendVirtualCurrency, itemBought, currencyName, currencyValue, false);
}

void TelemetryController::SendAdImpressionEvent(std::string_view adPlatform,
                                                std::string_view adFormat,
                                                std::string_view adSource,
                                                std::string_view adUnitName,
                                                std::string_view adCurrency, double adValue) {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _adImpressionEventsToSend.push_back({std::string(adPlatform), std::string(adFormat),
                                                 std::string(adSource), std::string(adUnitName),
                                                 std::string(adCurrency), adValue});
            return;
        }
    }
    Params params;
    const std::pair<std::string_view, std::string_view> texts[] = {
        {Standard::AdPlatform, adPlatform}, {Standard::AdFormat, adFormat},
        {Standard::AdSource, adSource},     {Standard::AdUnitName, adUnitName},
        {Standard::AdCurrency, adCurrency},
    };
    for (const auto& [name, text] : texts) {
        if (!text.empty()) {
            params.push_back({std::string(name), std::string(text)});
        }
    }
    if (adValue != kNoDouble) {
        params.push_back({std::string(Standard::Value), adValue / 1'000'000.0});
    }
    _service.LogEvent(Standard::AdImpression, params);
}

void TelemetryController::SendTutorialStartEvent() {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _sendTutorialStartEvent = true;
            return;
        }
    }
    _service.LogEvent(Standard::TutorialBegin, {});
}

void TelemetryController::SendTutorialEndEvent() {
    if (!_gate.Open()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (!_telemetryReady) {
            _sendTutorialEndEvent = true;
            return;
        }
    }
    _service.LogEvent(Standard::TutorialComplete, {});
}

void TelemetryController::SendMetaDataEvent() {
    const CustomParams params{
        {"language", "operating_system", "screen_size", "device_memory"},
        {_device.Language, _device.OperatingSystem,
         std::to_string(_device.ScreenHeight) + "x" + std::to_string(_device.ScreenWidth),
         std::to_string(_device.MemoryMb)}};
    SendCustomEventParam("user_metadata", &params);
}

void TelemetryController::SendException(std::string_view what) {
    if (Ready()) {
        _service.RecordException(what);
    }
}

void TelemetryController::SetCrashLog(std::string_view line) {
    if (Ready()) {
        _service.Log(line);
    }
}

void TelemetryController::SetCrashKeyValue(std::string_view key, std::string_view value) {
    if (Ready()) {
        _service.SetCustomKey(key, value);
    }
}

void TelemetryController::ProcessPendingEvents() {
    std::vector<CustomEventParams> custom;
    std::vector<CustomEventCustomParams> withParams;
    std::vector<MoneyEventParams> earned;
    std::vector<MoneyEventParams> spent;
    std::vector<AdImpressionEventParams> impressions;
    bool tutorialStart = false;
    bool tutorialEnd = false;
    {
        const std::lock_guard lock(_mutex);
        custom.swap(_customEventsToSend);
        withParams.swap(_customEventsWithCustomParamsToSend);
        earned.swap(_moneyEarnEventsToSend);
        spent.swap(_moneySpendEventsToSend);
        impressions.swap(_adImpressionEventsToSend);
        std::swap(tutorialStart, _sendTutorialStartEvent);
        std::swap(tutorialEnd, _sendTutorialEndEvent);
    }
    for (const CustomEventParams& e : custom) {
        SendCustomEvent(e.EventName, e.EventParam, e.ParamValueString, e.ParamValueDouble,
                        e.ParamValueInt);
    }
    for (const CustomEventCustomParams& e : withParams) {
        SendCustomEventParam(e.EventName, e.HasParams ? &e.Params : nullptr);
    }
    for (const MoneyEventParams& e : earned) {
        SendMoneyEarnEvent(e.Item, e.CurrencyName, e.CurrencyValue);
    }
    for (const MoneyEventParams& e : spent) {
        SendMoneySpendEvent(e.Item, e.CurrencyName, e.CurrencyValue);
    }
    for (const AdImpressionEventParams& e : impressions) {
        SendAdImpressionEvent(e.AdPlatform, e.AdFormat, e.AdSource, e.AdUnitName, e.AdCurrency,
                              e.AdValue);
    }
    if (tutorialStart) {
        SendTutorialStartEvent();
    }
    if (tutorialEnd) {
        SendTutorialEndEvent();
    }
}

void TelemetryController::DiscardPending() {
    const std::lock_guard lock(_mutex);
    _customEventsToSend.clear();
    _customEventsWithCustomParamsToSend.clear();
    _moneyEarnEventsToSend.clear();
    _moneySpendEventsToSend.clear();
    _adImpressionEventsToSend.clear();
    _sendTutorialStartEvent = false;
    _sendTutorialEndEvent = false;
}

}  // namespace Tesk::Analytics
