#include "services/analytics/DesktopAnalytics.h"

#include <sys/utsname.h>

#include <utility>

#include "engine/services/SystemInfo.h"
#include "services/localization/Languages.h"

namespace Tesk::Analytics {
namespace {

std::unique_ptr<HttpSender> MakeSender(const DesktopAnalytics::Options& options) {
    if (options.Endpoint.empty()) {
        return nullptr;
    }
    HttpSender::Options sender;
    sender.Endpoint = options.Endpoint;
    sender.Outbox = options.Folder / "outbox.jsonl";
    sender.Post = options.Post ? options.Post : HttpSender::HttpTransport();
    return std::make_unique<HttpSender>(std::move(sender));
}

/// English names of the shipped languages, by the culture's language.
std::string EnglishLanguageName(std::string_view culture) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"en", "English"},   {"sv", "Swedish"}, {"da", "Danish"},
        {"nb", "Norwegian"}, {"fi", "Finnish"}, {"de", "German"},
        {"fr", "French"},    {"es", "Spanish"}, {"tr", "Turkish"},
    };
    for (const auto& [code, name] : kNames) {
        if (culture.substr(0, 2) == code) {
            return std::string(name);
        }
    }
    return "Unknown";
}

}  // namespace

DeviceFacts DesktopDevice(const Engine::SystemInfo& system) {
    DeviceFacts facts;
    facts.Language =
        EnglishLanguageName(Localization::SystemCulture(Localization::ProcessEnvironment));
    utsname name{};
    facts.OperatingSystem =
        ::uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : "Linux";
    facts.ScreenWidth = system.ScreenWidth;
    facts.ScreenHeight = system.ScreenHeight;
    facts.MemoryMb = system.SystemMemorySize;
    return facts;
}

DesktopAnalytics::DesktopAnalytics(Options options)
    : _sharing(options.Sharing),
      _reporting(std::move(options.Reporting)),
      _gate([this] { return _sharing.load() && _reporting && _reporting(); }),
      _crash(options.Folder),
      _sender(MakeSender(options)),
      _primaryFile({options.Folder / "primary.jsonl", options.MaxFileBytes}),
      _secondaryFile({options.Folder / "secondary.jsonl", options.MaxFileBytes}),
      _primary(_primaryFile, _stamper, &_crash, Forward()),
      _secondary(_secondaryFile, _stamper, Forward()),
      _telemetry(_primary, _gate, std::move(options.Device), options.MainThread),
      _design(_secondary, _gate) {
    if (options.CrashHandler) {
        _crash.Install();
    }
}

DesktopAnalytics::~DesktopAnalytics() = default;

LineForward DesktopAnalytics::Forward() {
    if (_sender == nullptr) {
        return {};
    }
    return [this](const std::string& line) {
        // Crash reports skip the reporting check, not the player's choice.
        if (_sharing.load()) {
            _sender->Enqueue(line);
        }
    };
}

void DesktopAnalytics::Start() {
    if (std::optional<std::string> report =
            CrashReporter::TakeReport(_primaryFile.Path().parent_path())) {
        _primary.RecordCrash(*report);
    }
    _telemetry.InitTelemetry();
}

void DesktopAnalytics::SetSharing(bool on) {
    _sharing.store(on);
    _gate.Refresh();
    if (!on) {
        _telemetry.DiscardPending();
        if (_sender != nullptr) {
            _sender->Discard();
        }
    }
}

void DesktopAnalytics::FlushFiles() {
    _primaryFile.Flush();
    _secondaryFile.Flush();
}

void DesktopAnalytics::SendCustomEvent(std::string_view eventName, std::string_view eventParamName,
                                       std::string_view paramValueString, double paramValueDouble,
                                       int32_t paramValueInt) {
    _telemetry.SendCustomEvent(eventName, eventParamName, paramValueString, paramValueDouble,
                               paramValueInt);
}

void DesktopAnalytics::SendMoneyEarnEvent(ItemTypes itemType, Currency currency, double value) {
    _telemetry.SendMoneyEarnEvent(itemType, currency, value);
}

void DesktopAnalytics::SendMoneySpendEvent(ItemTypes itemBought, Currency currency, double value) {
    _telemetry.SendMoneySpendEvent(itemBought, currency, value);
}

void DesktopAnalytics::SendDesignEvent(std::string_view name, float value) {
    _design.SendDesignEvent(name, value);
}

void DesktopAnalytics::SendResourcesEvent(ResourceFlow flow, std::string_view currency,
                                          float amount, std::string_view itemType,
                                          std::string_view id) {
    _design.SendResourcesEvent(flow, currency, amount, itemType, id);
}

void DesktopAnalytics::SendCustomEventParam(std::string_view eventName,
                                            const CustomParams& params) {
    _telemetry.SendCustomEventParam(eventName, &params);
}

void DesktopAnalytics::SendDesignEvent(std::string_view name,
                                       const std::vector<std::string>& eventParams,
                                       const std::vector<std::string>& eventValues) {
    _design.SendDesignEvent(name, eventParams, eventValues);
}

void DesktopAnalytics::SendProgressionEvent(std::string_view progression, std::string_view prog1,
                                            std::string_view prog2, std::string_view prog3,
                                            int32_t score) {
    _design.SendProgressionEvent(progression, prog1, prog2, prog3, score);
}

void DesktopAnalytics::SendAdImpressionEvent(std::string_view platform, std::string_view format,
                                             std::string_view source, std::string_view unit,
                                             std::string_view currency, double micros) {
    _telemetry.SendAdImpressionEvent(platform, format, source, unit, currency, micros);
}

void DesktopAnalytics::SendDesignEventUngated(std::string_view name) {
    _design.SendDesignEventUngated(name);
}

}  // namespace Tesk::Analytics
