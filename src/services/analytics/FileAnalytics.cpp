#include "services/analytics/FileAnalytics.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#include "services/analytics/CrashReporter.h"

namespace Tesk::Analytics {
namespace {

constexpr std::string_view kSeverity[] = {"debug", "info", "warning", "error", "critical"};

}  // namespace

EventStamper::EventStamper() {
    std::random_device device;
    const uint64_t id = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    _run = text;
}

EventStamp EventStamper::Next() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {_run, _sequence.fetch_add(1, std::memory_order_relaxed) + 1,
            std::chrono::duration<double>(now).count()};
}

std::string FileTelemetryService::CheckDependencies() {
    const std::filesystem::path folder = _file.Path().parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (::access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() + " cannot be written";
    }
    return {};
}

void FileTelemetryService::Write(std::string_view kind, std::string_view name,
                                 const Params& params) {
    std::string line = EventLine(_stamper.Next(), "primary", kind, name, params);
    if (_forward) {
        _forward(line);
    }
    _file.Append(std::move(line));
}

void FileTelemetryService::LogEvent(std::string_view name, const Params& params) {
    Write("event", name, params);
}

void FileTelemetryService::RecordException(std::string_view what) {
    Write("exception", what, {});
    if (_crash != nullptr) {
        _crash->AddLog(std::string("exception: ") + std::string(what));
    }
}

void FileTelemetryService::RecordCrash(std::string_view report) {
    Write("crash", "fatal_signal", {{"report", std::string(report)}});
}

void FileTelemetryService::Log(std::string_view line) {
    if (_crash != nullptr) {
        _crash->AddLog(line);
    }
}

void FileTelemetryService::SetCustomKey(std::string_view key, std::string_view value) {
    if (_crash != nullptr) {
        _crash->SetKey(key, value);
    }
}

void FileDesignService::Write(std::string_view kind, std::string_view name, const Params& params) {
    std::string line = EventLine(_stamper.Next(), "secondary", kind, name, params);
    if (_forward) {
        _forward(line);
    }
    _file.Append(std::move(line));
}

void FileDesignService::Design(std::string_view name, std::optional<float> value,
                               const Params& fields) {
    if (!value) {
        Write("design", name, fields);
        return;
    }
    Params params = fields;
    params.push_back({"value", static_cast<double>(*value)});
    Write("design", name, params);
}

void FileDesignService::Resource(ResourceFlow flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId) {
    Write("resource", currency,
          {{"flow", std::string(flow == ResourceFlow::Source ? "source" : "sink")},
           {"amount", static_cast<double>(amount)},
           {"item_type", std::string(itemType)},
           {"item_id", std::string(itemId)}});
}

void FileDesignService::Progression(std::string_view status, const std::vector<std::string>& levels,
                                    std::optional<int32_t> score) {
    Params params;
    for (size_t i = 0; i < levels.size(); ++i) {
        params.push_back({"level" + std::to_string(i + 1), levels[i]});
    }
    if (score) {
        params.push_back({"score", static_cast<int64_t>(*score)});
    }
    Write("progression", status, params);
}

void FileDesignService::Error(ErrorSeverity severity, std::string_view message) {
    Write("error", kSeverity[static_cast<size_t>(severity)], {{"message", std::string(message)}});
}

}  // namespace Tesk::Analytics
