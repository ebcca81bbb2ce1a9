#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/JsonLinesFile.h"

namespace Tesk::Analytics {

class CrashReporter;

/// Gives each event of the run its identity: the run's random id, a sequence shared by both
/// services, and the calendar time.
class EventStamper {
public:
    EventStamper();
    /// A fixed run id (tests).
    explicit EventStamper(std::string run) : _run(std::move(run)) {}
    EventStamp Next();
    const std::string& Run() const { return _run; }

private:
    std::string _run;
    std::atomic<uint64_t> _sequence{0};
};

/// Where a written line goes besides its file (the HTTP sender's outbox); any thread.
using LineForward = std::function<void(const std::string& line)>;

/// The primary service on the desktop: its events as JSON lines in a file of its own, and its
/// crash reporter's log lines and keys kept for a crash report.
class FileTelemetryService final : public ITelemetryService {
public:
    FileTelemetryService(JsonLinesFile& file, EventStamper& stamper, CrashReporter* crash = nullptr,
                         LineForward forward = {})
        : _file(file), _stamper(stamper), _crash(crash), _forward(std::move(forward)) {}

    std::string CheckDependencies() override;
    void LogEvent(std::string_view name, const Params& params) override;
    void RecordException(std::string_view what) override;
    void Log(std::string_view line) override;
    void SetCustomKey(std::string_view key, std::string_view value) override;
    /// The report an earlier run's crash left, as one line of kind "crash".
    void RecordCrash(std::string_view report);

private:
    void Write(std::string_view kind, std::string_view name, const Params& params);

    JsonLinesFile& _file;
    EventStamper& _stamper;
    CrashReporter* _crash;
    LineForward _forward;
};

/// The secondary service on the desktop: its events as JSON lines in a file of its own.
class FileDesignService final : public IDesignService {
public:
    FileDesignService(JsonLinesFile& file, EventStamper& stamper, LineForward forward = {})
        : _file(file), _stamper(stamper), _forward(std::move(forward)) {}

    void Design(std::string_view name, std::optional<float> value, const Params& fields) override;
    void Resource(ResourceFlow flow, std::string_view currency, float amount,
                  std::string_view itemType, std::string_view itemId) override;
    void Progression(std::string_view status, const std::vector<std::string>& levels,
                     std::optional<int32_t> score) override;
    void Error(ErrorSeverity severity, std::string_view message) override;

private:
    void Write(std::string_view kind, std::string_view name, const Params& params);

    JsonLinesFile& _file;
    EventStamper& _stamper;
    LineForward _forward;
};

}  // namespace Tesk::Analytics
