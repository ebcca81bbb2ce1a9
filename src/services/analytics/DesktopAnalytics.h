#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/Analytics.h"
#include "services/analytics/AnalyticsController.h"
#include "services/analytics/CrashReporter.h"
#include "services/analytics/FileAnalytics.h"
#include "services/analytics/HttpSender.h"
#include "services/analytics/JsonLinesFile.h"
#include "services/analytics/Sharing.h"
#include "services/analytics/TelemetryController.h"

namespace Tesk::Engine {
struct SystemInfo;
}

namespace Tesk::Analytics {

/// This desktop's facts: the language of its locale in English, the kernel's name and
/// release, the screen and the memory the engine reports.
DeviceFacts DesktopDevice(const Engine::SystemInfo& system);

/// The two analytics services of the desktop and their senders, as the game's analytics sink:
/// each service's events as JSON lines in "<folder>/primary.jsonl" and "secondary.jsonl",
/// posted to an endpoint as well when one is given, and the crash reporter. Made and used on
/// the main thread; its parts work on their own threads.
class DesktopAnalytics final : public IAnalyticsSink {
public:
    struct Options {
        /// Where the files go ("<data folder>/analytics").
        std::filesystem::path Folder;
        /// Whether the player reports (a reporting country); read on the main thread at each
        /// send.
        std::function<bool()> Reporting;
        /// The player shares usage data (the setting).
        bool Sharing = true;
        DeviceFacts Device;
        Engine::MainThreadQueue* MainThread = nullptr;
        /// Where batches are posted; none when empty.
        std::string Endpoint;
        /// The post; the game's HTTP client when not given.
        HttpSender::Transport Post;
        /// Takes the fatal signals for crash reports.
        bool CrashHandler = true;
        size_t MaxFileBytes = 512 * 1024;
    };

    explicit DesktopAnalytics(Options options);
    ~DesktopAnalytics() override;

    /// Starts the primary service (its check, then what was queued, on a worker).
    void Start();
    /// The setting: off drops what waits (queued events and the outbox) and sends nothing more.
    void SetSharing(bool on);
    bool Sharing() const { return _sharing.load(); }

    TelemetryController& Telemetry() { return _telemetry; }
    AnalyticsController& Design() { return _design; }
    CrashReporter& Crash() { return _crash; }
    /// Null without an endpoint.
    HttpSender* Sender() { return _sender.get(); }
    /// Reads the reporting gate again (each frame), for the senders' worker threads.
    void RefreshGate() { _gate.Refresh(); }
    /// Waits until both files hold every line sent before the call (tests).
    void FlushFiles();

    void SendCustomEvent(std::string_view eventName, std::string_view eventParamName,
                         std::string_view paramValueString, double paramValueDouble,
                         int32_t paramValueInt) override;
    void SendMoneyEarnEvent(ItemTypes itemType, Currency currency, double value) override;
    void SendMoneySpendEvent(ItemTypes itemBought, Currency currency, double value) override;
    void SendDesignEvent(std::string_view name, float value) override;
    void SendResourcesEvent(ResourceFlow flow, std::string_view currency, float amount,
                            std::string_view itemType, std::string_view id) override;
    void SendCustomEventParam(std::string_view eventName, const CustomParams& params) override;
    void SendDesignEvent(std::string_view name, const std::vector<std::string>& eventParams,
                         const std::vector<std::string>& eventValues) override;
    void SendProgressionEvent(std::string_view progression, std::string_view prog1,
                              std::string_view prog2, std::string_view prog3,
                              int32_t score) override;
    void SendAdImpressionEvent(std::string_view platform, std::string_view format,
                               std::string_view source, std::string_view unit,
                               std::string_view currency, double micros) override;
    void SendDesignEventUngated(std::string_view name) override;

private:
    LineForward Forward();

    std::atomic<bool> _sharing;
    std::function<bool()> _reporting;
    ReportingGate _gate;
    EventStamper _stamper;
    CrashReporter _crash;
    std::unique_ptr<HttpSender> _sender;
    JsonLinesFile _primaryFile;
    JsonLinesFile _secondaryFile;
    FileTelemetryService _primary;
    FileDesignService _secondary;
    TelemetryController _telemetry;
    AnalyticsController _design;
};

}  // namespace Tesk::Analytics
