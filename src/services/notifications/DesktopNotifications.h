#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/notifications/DesktopBus.h"
#include "services/notifications/Notifications.h"

namespace Tesk::Engine {
class MainThreadQueue;
}

namespace Tesk::Notifications {

/// Reminders on a Linux desktop. While the game runs, a reminder that falls due is shown
/// through the desktop's notification server (D-Bus); every reminder still to come is also
/// handed to the user's service manager as a transient timer that runs the game's own
/// `--notify` entry, so it is shown after the game has closed too (a running game holds its
/// data folder, and the entry then leaves the showing to it). Cancelling stops those timers.
/// The bus calls and the commands run on a worker thread: a frame only queues them. Where
/// there is no notification server, or no service manager, the log says so once and the rest
/// carries on. A reminder whose moment has passed when it is scheduled is not shown: the
/// game's own screens already say that the tickets are back.
class DesktopNotifications final : public INotifications {
public:
    struct Setup {
        /// The game's command line up to `--notify` (the program, then `--data-dir D` when
        /// the run was given one). Empty: no timers, only what falls due while running.
        std::vector<std::string> NotifyCommand;
        DesktopLook Look;
        /// Seconds since 1970-01-01 UTC: the game's calendar clock.
        std::function<double()> Now;
        /// Where an opened reminder's intent and the log's lines are handed back; without
        /// one, lines are logged from the worker.
        std::shared_ptr<Engine::MainThreadQueue> MainThread;
        std::function<void(const std::string& intent)> Opened;
        /// The service manager's commands (found on PATH).
        std::string SystemdRun = "systemd-run";
        std::string Systemctl = "systemctl";
    };

    /// The unit names' stem; cancelling stops every "<stem>*.timer".
    static constexpr const char* kUnitStem = "yatzy-reminder-";

    explicit DesktopNotifications(Setup setup);
    /// Finishes handing timers over (the showing of due reminders is dropped), then stops.
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void RegisterChannel(const Channel& channel) override;
    void Schedule(const std::string& channelId, const Notification& notification) override;
    void CancelAll() override;

    /// Each frame: queues the reminders that have fallen due for showing.
    void Poll();
    /// Waits until the worker has done all it was given (tests; never a frame).
    void Flush();

private:
    struct Job {
        enum class Kind { Show, Timer, Cancel };
        Kind What = Kind::Show;
        Notification Reminder;
        std::string Unit;
    };

    void Queue(Job job);
    void Work();
    void Run(const Job& job);
    void Show(const Notification& reminder);
    void HandOver(const Job& job);
    void CancelTimers();
    /// Runs a service-manager command; false (logged once, and no more commands) when there
    /// is no manager to reach.
    bool Manage(const std::vector<std::string>& argv);
    void Watch(int timeoutMs);
    void Warn(std::string line);

    Setup _setup;
    std::vector<Notification> _pending;  // main thread
    int _units = 0;                      // main thread
    std::string _runStamp;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;

    // The worker's own.
    std::unique_ptr<DesktopBus> _bus;
    bool _busFailed = false;
    bool _managerFailed = false;
    std::map<uint32_t, std::string> _shown;  // server id → intent

    std::thread _worker;
};

/// Runs `argv` (the program found on PATH) with no shell and its output discarded, and waits
/// for it: its exit status, 127 when it could not be started.
int RunCommand(const std::vector<std::string>& argv);

/// `seconds` since 1970-01-01 UTC as the service manager's calendar reads it
/// ("2026-01-01 03:00:00 UTC").
std::string CalendarTime(double seconds);

}  // namespace Tesk::Notifications
