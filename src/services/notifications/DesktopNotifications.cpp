#include "services/notifications/DesktopNotifications.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>

#include "core/log/Log.h"
#include "engine/services/MainThreadQueue.h"

namespace Tesk::Notifications {
namespace {

// How long the worker listens for clicks before it looks at its queue again.
constexpr int kWatchMs = 100;

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return 127;
    }
    // Everything the child needs is made before the fork: only async-signal-safe calls may
    // follow it in a process with threads.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = fork();
    if (child < 0) {
        if (devNull >= 0) {
            close(devNull);
        }
        return 127;
    }
    if (child == 0) {
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp(args[0], args.data());
        _exit(127);
    }
    if (devNull >= 0) {
        close(devNull);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return 127;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string CalendarTime(double seconds) {
    const auto whole = static_cast<std::time_t>(std::ceil(seconds));
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

DesktopNotifications::DesktopNotifications(Setup setup)
    : _setup(std::move(setup)),
      // Unit names stay unique across runs: a reminder opened earlier may still be running
      // under its old name.
      _runStamp(std::to_string(static_cast<long long>(std::time(nullptr)))),
      _worker([this] { Work(); }) {}

DesktopNotifications::~DesktopNotifications() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

void DesktopNotifications::RegisterChannel(const Channel&) {
    // A desktop has no channels: the player silences the game's notifications by its name.
}

void DesktopNotifications::Schedule(const std::string&, const Notification& notification) {
    const double now = _setup.Now ? _setup.Now() : 0.0;
    if (!(notification.FireTime > now)) {
        return;
    }
    _pending.push_back(notification);
    if (!_setup.NotifyCommand.empty() && !notification.Id.empty()) {
        Queue({Job::Kind::Timer, notification,
               kUnitStem + _runStamp + "-" + std::to_string(_units++)});
    }
}

void DesktopNotifications::CancelAll() {
    _pending.clear();
    if (!_setup.NotifyCommand.empty()) {
        Queue({Job::Kind::Cancel, {}, {}});
    }
}

void DesktopNotifications::Poll() {
    if (_pending.empty()) {
        return;
    }
    const double now = _setup.Now ? _setup.Now() : 0.0;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->FireTime <= now) {
            Queue({Job::Kind::Show, *it, {}});
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
}

void DesktopNotifications::Flush() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void DesktopNotifications::Queue(Job job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_all();
}

void DesktopNotifications::Work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _busy = false;
            if (_jobs.empty()) {
                _idle.notify_all();
                if (_stopping) {
                    return;
                }
                if (_bus == nullptr || _shown.empty()) {
                    _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                    continue;
                }
                lock.unlock();
                Watch(kWatchMs);
                continue;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Quitting: what is still to be shown would flash up as the game goes.
            if (_stopping && job.What == Job::Kind::Show) {
                continue;
            }
            _busy = true;
        }
        Run(job);
    }
}

void DesktopNotifications::Run(const Job& job) {
    switch (job.What) {
        case Job::Kind::Show:
            Show(job.Reminder);
            break;
        case Job::Kind::Timer:
            HandOver(job);
            break;
        case Job::Kind::Cancel:
            CancelTimers();
            break;
    }
}

void DesktopNotifications::Show(const Notification& reminder) {
    if (_busFailed) {
        return;
    }
    std::string error;
    if (_bus == nullptr) {
        _bus = DesktopBus::Connect(error);
    }
    std::optional<uint32_t> id;
    if (_bus != nullptr) {
        id = _bus->Notify(reminder.Title, reminder.Text, _setup.Look, error);
    }
    if (!id) {
        _busFailed = true;
        _bus.reset();
        Warn("No desktop notification service (" + error +
             "): reminders are not shown while the game runs");
        return;
    }
    _shown[*id] = reminder.Intent;
}

void DesktopNotifications::Warn(std::string line) {
    // The game's log is the main thread's.
    if (_setup.MainThread) {
        _setup.MainThread->Post([line = std::move(line)] { Log::Warning(line); });
    } else {
        Log::Warning(line);
    }
}

void DesktopNotifications::Watch(int timeoutMs) {
    const std::optional<DesktopBus::Signal> signal = _bus->NextSignal(timeoutMs);
    if (!signal) {
        return;
    }
    const auto it = _shown.find(signal->Id);
    if (it == _shown.end()) {
        return;
    }
    const std::string intent = it->second;
    _shown.erase(it);
    if (signal->What == DesktopBus::Signal::Kind::Opened && _setup.MainThread && _setup.Opened) {
        _setup.MainThread->Post([opened = _setup.Opened, intent] { opened(intent); });
    }
}

void DesktopNotifications::HandOver(const Job& job) {
    std::vector<std::string> argv = {_setup.SystemdRun,
                                     "--user",
                                     "--quiet",
                                     "--collect",
                                     "--unit=" + job.Unit,
                                     "--on-calendar=" + CalendarTime(job.Reminder.FireTime),
                                     "--timer-property=AccuracySec=1s",
                                     "--"};
    argv.insert(argv.end(), _setup.NotifyCommand.begin(), _setup.NotifyCommand.end());
    argv.push_back("--notify");
    argv.push_back(job.Reminder.Id);
    Manage(argv);
}

void DesktopNotifications::CancelTimers() {
    // Only the timers: a reminder already shown, or a game opened from one, runs on.
    Manage({_setup.Systemctl, "--user", "--quiet", "stop", std::string(kUnitStem) + "*.timer"});
}

bool DesktopNotifications::Manage(const std::vector<std::string>& argv) {
    if (_managerFailed) {
        return false;
    }
    const int status = RunCommand(argv);
    if (status == 0) {
        return true;
    }
    _managerFailed = true;
    Warn("No user service manager to hand reminders to (" + argv.front() +
         (status == 127 ? " not found" : " exited with " + std::to_string(status)) +
         "): they are shown only while the game runs");
    return false;
}

}  // namespace Tesk::Notifications
