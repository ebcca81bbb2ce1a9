#include "services/notifications/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <sstream>

#include "RecordingNotificationServer.h"
#include "core/log/Log.h"
#include "core/util/FolderLock.h"
#include "engine/services/MainThreadQueue.h"
#include "services/notifications/ReminderEntry.h"

namespace Tesk::Notifications {
namespace {

constexpr double kNow = 1767225600.0;  // 2026-01-01 00:00 UTC

Notification Reminder(const std::string& id, const std::string& intent, double at) {
    Notification n;
    n.Title = "Title " + id;
    n.Text = "Text " + id;
    n.Intent = intent;
    n.Id = id;
    n.FireTime = at;
    return n;
}

/// A folder of stand-ins for the service manager's commands, first on PATH while it lives:
/// each logs its name and arguments, one line per call, and exits with `status`.
class ManagerStandIn {
public:
    explicit ManagerStandIn(int status, bool withRun = true) {
        char pattern[] = "/tmp/yatzy-manager-XXXXXX";
        _folder = mkdtemp(pattern);
        for (const char* name : {"systemd-run", "systemctl"}) {
            if (!withRun && std::string_view(name) == "systemd-run") {
                continue;
            }
            const std::filesystem::path script = _folder / name;
            std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$(basename \"$0\")\" >> '"
                                  << Log().string()
                                  << "'\nfor a in \"$@\"; do printf '|%s' \"$a\" >> '"
                                  << Log().string() << "'; done\necho >> '" << Log().string()
                                  << "'\nexit " << status << "\n";
            chmod(script.c_str(), 0755);
        }
        _path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        // Only the stand-ins: a real manager on the machine is never reached.
        setenv("PATH", (_folder.string() + ":/usr/bin:/bin").c_str(), 1);
        if (!withRun) {
            setenv("PATH", _folder.string().c_str(), 1);
        }
    }
    ~ManagerStandIn() {
        setenv("PATH", _path.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    std::filesystem::path Log() const { return _folder / "calls.log"; }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream in(Log());
        for (std::string line; std::getline(in, line);) {
            calls.push_back(line);
        }
        return calls;
    }

private:
    std::filesystem::path _folder;
    std::string _path;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _log.clear();
        Log::SetSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(_logMutex);
            _log.emplace_back(line);
        });
    }
    void TearDown() override { Log::SetSink({}); }

    DesktopNotifications::Setup Desktop(std::vector<std::string> command = {}) {
        DesktopNotifications::Setup setup;
        setup.NotifyCommand = std::move(command);
        setup.Look = {"Yatzy", "net.tesk.Yatzy", "net.tesk.Yatzy", "Play"};
        setup.Now = [this] { return Now; };
        setup.MainThread = MainThread;
        setup.Opened = [this](const std::string& intent) { Opened.push_back(intent); };
        return setup;
    }
    /// The log as the main thread has it, once it has taken what the worker handed over.
    std::vector<std::string> Logged() {
        MainThread->Drain();
        std::lock_guard lock(_logMutex);
        return _log;
    }
    /// Runs the main thread's queue until something was opened, for up to two seconds.
    bool WaitForOpened() {
        for (int i = 0; i < 200 && Opened.empty(); ++i) {
            MainThread->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !Opened.empty();
    }

    double Now = kNow;
    std::shared_ptr<Engine::MainThreadQueue> MainThread =
        std::make_shared<Engine::MainThreadQueue>();
    std::vector<std::string> Opened;

private:
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

TEST_F(DesktopNotificationsTest, ADueReminderIsShownOnTheBusAndOpeningItHandsItsIntentBack) {
    Testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Up());
    Testing::RecordingNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Up());
    DesktopNotifications desktop(Desktop());
    desktop.Schedule("channel_id", Reminder("spin.1.0", "intent:spin", kNow + 10.0));
    desktop.Schedule("channel_id", Reminder("general.0.0", "intent", kNow + 100.0));
    desktop.Schedule("channel_id", Reminder("scratch.0.0", "intent:scratch", kNow - 5.0));
    desktop.Poll();
    desktop.Flush();
    EXPECT_TRUE(server.Seen().empty()) << "nothing is due yet, and the past one is dropped";

    Now = kNow + 10.0;
    desktop.Poll();
    desktop.Poll();
    ASSERT_TRUE(server.WaitFor(1));
    const auto shown = server.Seen();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].Title, "Title spin.1.0");
    EXPECT_EQ(shown[0].Text, "Text spin.1.0");
    EXPECT_EQ(shown[0].AppName, "Yatzy");
    EXPECT_EQ(shown[0].Icon, "net.tesk.Yatzy");
    EXPECT_EQ(shown[0].DesktopEntry, "net.tesk.Yatzy");
    EXPECT_EQ(shown[0].Actions, (std::vector<std::string>{"default", "Play"}));

    server.Click(shown[0].Id);
    ASSERT_TRUE(WaitForOpened());
    EXPECT_EQ(Opened, (std::vector<std::string>{"intent:spin"}));

    // Cancelled before it falls due: never shown.
    desktop.CancelAll();
    Now = kNow + 1000.0;
    desktop.Poll();
    desktop.Flush();
    EXPECT_EQ(server.Seen().size(), 1U);
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServerTheLogSaysSoOnce) {
    Testing::PrivateSessionBus bus;  // a bus, but nobody owns the notifications' name
    ASSERT_TRUE(bus.Up());
    DesktopNotifications desktop(Desktop());
    desktop.Schedule("channel_id", Reminder("spin.0.0", "intent:spin", kNow + 1.0));
    desktop.Schedule("channel_id", Reminder("general.0.0", "intent", kNow + 2.0));
    Now = kNow + 5.0;
    desktop.Poll();
    desktop.Flush();
    const auto lines = Logged();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("No desktop notification service"), std::string::npos) << lines[0];
}

TEST_F(DesktopNotificationsTest, RemindersStillToComeBecomeTimersOfTheServiceManager) {
    ManagerStandIn manager(0);
    DesktopNotifications desktop(Desktop({"/opt/yatzy", "--data-dir", "/home/p/data"}));
    desktop.CancelAll();
    desktop.Schedule("channel_id", Reminder("spin.1.0", "intent:spin", kNow + 21600.0));
    desktop.Schedule("channel_id", Reminder("general.4.1", "intent", kNow + 10800.5));
    desktop.Schedule("channel_id", Reminder("scratch.0.0", "intent:scratch", kNow - 1.0));
    desktop.CancelAll();
    desktop.Flush();
    const std::vector<std::string> calls = manager.Calls();
    ASSERT_EQ(calls.size(), 4U);
    const std::string cancel = "systemctl|--user|--quiet|stop|yatzy-reminder-*.timer";
    EXPECT_EQ(calls[0], cancel);
    EXPECT_EQ(calls[3], cancel);
    const std::pair<std::string, std::string> timers[] = {
        {"2026-01-01 06:00:00 UTC", "spin.1.0"}, {"2026-01-01 03:00:01 UTC", "general.4.1"}};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& call = calls[i + 1];
        EXPECT_TRUE(call.starts_with("systemd-run|--user|--quiet|--collect|--unit=yatzy-reminder-"))
            << call;
        EXPECT_TRUE(call.ends_with("-" + std::to_string(i) + "|--on-calendar=" + timers[i].first +
                                   "|--timer-property=AccuracySec=1s|--|/opt/yatzy|--data-dir|"
                                   "/home/p/data|--notify|" +
                                   timers[i].second))
            << call;
    }
    EXPECT_TRUE(Logged().empty());
}

TEST_F(DesktopNotificationsTest, WithoutAServiceManagerTheLogSaysSoOnceAndNothingIsHandedOn) {
    const struct {
        const char* what;
        int status;
        bool withRun;
        size_t calls;
    } cases[] = {{"no systemd-run on PATH", 0, false, 0}, {"no user manager to reach", 1, true, 1}};
    for (const auto& c : cases) {
        ManagerStandIn manager(c.status, c.withRun);
        {
            DesktopNotifications desktop(Desktop({"/opt/yatzy"}));
            // Only the cancel runs where there is a systemctl; then nothing more is tried.
            if (c.withRun) {
                desktop.CancelAll();
            }
            desktop.Schedule("channel_id", Reminder("spin.1.0", "intent:spin", kNow + 60.0));
            desktop.Schedule("channel_id", Reminder("general.0.0", "intent", kNow + 90.0));
            desktop.CancelAll();
            desktop.Flush();
        }
        EXPECT_EQ(manager.Calls().size(), c.calls) << c.what;
        const auto lines = Logged();
        ASSERT_EQ(lines.size(), 1U) << c.what;
        EXPECT_NE(lines[0].find("No user service manager"), std::string::npos) << lines[0];
        TearDown();
        SetUp();
    }
}

TEST_F(DesktopNotificationsTest, TheNotifyEntryShowsTheReminderInThePlayersLanguage) {
    Testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Up());
    Testing::RecordingNotificationServer server(bus.Address());
    ASSERT_TRUE(server.Up());
    char pattern[] = "/tmp/yatzy-data-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    std::ofstream(data / "prefs.json") << R"({"Language": "de-DE"})";
    const ReminderEntry entry{
        data, YATZY_SOURCE_ASSETS_DIR, "sevenup.2.1", {"Yatzy", "icon", "", ""}, 10};

    auto shown = std::async(std::launch::async, [&] { return ShowReminder(entry); });
    if (!server.WaitFor(1)) {
        FAIL() << "not shown: " << shown.get().Error;
    }
    EXPECT_EQ(server.Seen()[0].Title, "Deine Gratiswürfe sind zurück");
    EXPECT_EQ(server.Seen()[0].Text, "Unter, über oder genau 7: setz deinen Einsatz!");
    EXPECT_EQ(server.Seen()[0].Actions, (std::vector<std::string>{"default", "Spielen"}));
    server.Click(server.Seen()[0].Id);
    const ReminderOutcome outcome = shown.get();
    EXPECT_EQ(outcome.Error, "");
    EXPECT_EQ(outcome.Open, std::optional<std::string>("intent:sevenup"));

    // While the game holds the folder it shows its own: the entry shows nothing.
    {
        const FolderLock game = FolderLock::Take(data);
        ASSERT_TRUE(game.Held());
        const ReminderOutcome quiet = ShowReminder(entry);
        EXPECT_EQ(quiet.Error, "");
        EXPECT_FALSE(quiet.Open.has_value());
        EXPECT_EQ(server.Seen().size(), 1U);
    }
    EXPECT_NE(ShowReminder({data, YATZY_SOURCE_ASSETS_DIR, "dice.0.0", {}, 1}).Error, "");
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

}  // namespace
}  // namespace Tesk::Notifications
