#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/analytics/Analytics.h"
#include "core/log/Log.h"
#include "services/analytics/EventLine.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::Analytics {

/// The primary analytics service's own event and parameter names.
namespace Standard {
inline constexpr std::string_view EarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view SpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view AdImpression = "ad_impression";
inline constexpr std::string_view TutorialBegin = "tutorial_begin";
inline constexpr std::string_view TutorialComplete = "tutorial_complete";
inline constexpr std::string_view ItemName = "item_name";
inline constexpr std::string_view VirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view Value = "value";
inline constexpr std::string_view AdPlatform = "ad_platform";
inline constexpr std::string_view AdFormat = "ad_format";
inline constexpr std::string_view AdSource = "ad_source";
inline constexpr std::string_view AdUnitName = "ad_unit_name";
inline constexpr std::string_view AdCurrency = "currency";
}  // namespace Standard

/// The primary analytics service: named events with parameters and a crash reporter. Every
/// call may come from any thread and must not block.
class ITelemetryService {
public:
    virtual ~ITelemetryService() = default;
    /// Checks, and repairs where it can, what the service needs: "" when it can be used, else
    /// its status. Blocking; called once, on a worker thread.
    virtual std::string CheckDependencies() = 0;
    virtual void LogEvent(std::string_view name, const Params& params) = 0;
    virtual void RecordException(std::string_view what) = 0;
    virtual void Log(std::string_view line) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
};

enum class ErrorSeverity : int32_t { Debug, Info, Warning, Error, Critical };

/// The secondary analytics service: design, resource, progression and error events.
class IDesignService {
public:
    virtual ~IDesignService() = default;
    virtual void Design(std::string_view name, std::optional<float> value,
                        const Params& fields) = 0;
    virtual void Resource(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) = 0;
    virtual void Progression(std::string_view status, const std::vector<std::string>& levels,
                             std::optional<int32_t> score) = 0;
    virtual void Error(ErrorSeverity severity, std::string_view message) = 0;
};

/// Whether this player's events are sent: read afresh on the thread that made the gate (the
/// main thread, where the records live), and as last read on any other (the flush of queued
/// events on a worker must not touch the records).
class ReportingGate {
public:
    explicit ReportingGate(std::function<bool()> read)
        : _read(std::move(read)), _owner(std::this_thread::get_id()) {
        Refresh();
    }

    bool Open() {
        if (std::this_thread::get_id() == _owner) {
            Refresh();
        }
        return _last.load(std::memory_order_acquire);
    }
    /// Reads the answer again; only on the owner's thread.
    void Refresh() { _last.store(_read && _read(), std::memory_order_release); }

private:
    std::function<bool()> _read;
    std::thread::id _owner;
    std::atomic<bool> _last{false};
};

/// Writes a log line from any thread: at once on the thread that made it, else handed to the
/// main thread (the log's sink is the frame's), or dropped when there is no queue.
class ThreadLog {
public:
    explicit ThreadLog(Engine::MainThreadQueue* mainThread)
        : _mainThread(mainThread), _owner(std::this_thread::get_id()) {}
    void Write(LogLevel level, std::string message) const;

private:
    Engine::MainThreadQueue* _mainThread;
    std::thread::id _owner;
};

}  // namespace Tesk::Analytics
