#pragma once

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace Tesk::Testing {

/// A session bus of the test's own: a dbus-daemon on a socket in a temporary folder, stopped
/// with the object. Sets $DBUS_SESSION_BUS_ADDRESS for the process while it lives.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        char pattern[] = "/tmp/yatzy-bus-XXXXXX";
        _folder = mkdtemp(pattern);
        const std::filesystem::path config = _folder / "session.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir="
                              << _folder.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                 "</busconfig>";
        const std::string command = "dbus-daemon --config-file=" + config.string() +
                                    " --print-address=1 --print-pid=1 --fork";
        if (FILE* out = popen(command.c_str(), "r")) {
            char line[512];
            if (std::fgets(line, sizeof line, out) != nullptr) {
                _address = line;
                _address.erase(_address.find_last_not_of("\n") + 1);
            }
            if (std::fgets(line, sizeof line, out) != nullptr) {
                _pid = std::atoi(line);
            }
            pclose(out);
        }
        if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            _previous = old;
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", _address.c_str(), 1);
    }
    ~PrivateSessionBus() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
        }
        if (_previous) {
            setenv("DBUS_SESSION_BUS_ADDRESS", _previous->c_str(), 1);
        } else {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    const std::string& Address() const { return _address; }
    bool Up() const { return !_address.empty() && _pid > 0; }

private:
    std::filesystem::path _folder;
    std::string _address;
    int _pid = 0;
    std::optional<std::string> _previous;
};

/// A notification server that records what it is asked to show and clicks on request, on a
/// thread of its own with its own connection to `address`.
class RecordingNotificationServer {
public:
    struct Shown {
        std::string AppName, Icon, Title, Text, DesktopEntry;
        std::vector<std::string> Actions;
        uint32_t Id = 0;
    };

    explicit RecordingNotificationServer(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        _bus = dbus_connection_open_private(address.c_str(), &error);
        if (_bus == nullptr || !dbus_bus_register(_bus, &error) ||
            dbus_bus_request_name(_bus, "org.freedesktop.Notifications",
                                  DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                  &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            dbus_error_free(&error);
            return;
        }
        _thread = std::thread([this] { Serve(); });
    }
    ~RecordingNotificationServer() {
        _stop = true;
        if (_thread.joinable()) {
            _thread.join();
        }
        if (_bus != nullptr) {
            dbus_connection_close(_bus);
            dbus_connection_unref(_bus);
        }
    }

    bool Up() const { return _thread.joinable(); }
    std::vector<Shown> Seen() {
        std::lock_guard lock(_mutex);
        return _shown;
    }
    /// Waits up to two seconds until `count` notifications have been shown.
    bool WaitFor(size_t count) {
        for (int i = 0; i < 200; ++i) {
            if (Seen().size() >= count) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    /// The player clicks notification `id` (its default action).
    void Click(uint32_t id) {
        std::lock_guard lock(_mutex);
        _clicks.push_back(id);
    }

private:
    void Serve() {
        while (!_stop) {
            dbus_connection_read_write(_bus, 10);
            while (DBusMessage* message = dbus_connection_pop_message(_bus)) {
                if (dbus_message_is_method_call(message, "org.freedesktop.Notifications",
                                                "Notify")) {
                    Answer(message);
                }
                dbus_message_unref(message);
            }
            std::vector<uint32_t> clicks;
            {
                std::lock_guard lock(_mutex);
                clicks.swap(_clicks);
            }
            for (const uint32_t id : clicks) {
                DBusMessage* signal =
                    dbus_message_new_signal("/org/freedesktop/Notifications",
                                            "org.freedesktop.Notifications", "ActionInvoked");
                const char* action = "default";
                dbus_message_append_args(signal, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING, &action,
                                         DBUS_TYPE_INVALID);
                dbus_connection_send(_bus, signal, nullptr);
                dbus_message_unref(signal);
            }
            dbus_connection_flush(_bus);
        }
    }

    static std::string String(DBusMessageIter& iter) {
        const char* text = "";
        if (dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&iter, &text);
        }
        dbus_message_iter_next(&iter);
        return text;
    }

    void Answer(DBusMessage* call) {
        Shown shown;
        DBusMessageIter args;
        dbus_message_iter_init(call, &args);
        shown.AppName = String(args);
        dbus_message_iter_next(&args);  // replaces_id
        shown.Icon = String(args);
        shown.Title = String(args);
        shown.Text = String(args);
        DBusMessageIter list;
        dbus_message_iter_recurse(&args, &list);
        while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
            shown.Actions.push_back(String(list));
        }
        dbus_message_iter_next(&args);
        dbus_message_iter_recurse(&args, &list);
        while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter entry;
            DBusMessageIter value;
            dbus_message_iter_recurse(&list, &entry);
            const std::string key = String(entry);
            dbus_message_iter_recurse(&entry, &value);
            if (key == "desktop-entry") {
                shown.DesktopEntry = String(value);
            }
            dbus_message_iter_next(&list);
        }
        std::lock_guard lock(_mutex);
        shown.Id = static_cast<uint32_t>(_shown.size() + 1);
        _shown.push_back(shown);
        DBusMessage* reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &shown.Id, DBUS_TYPE_INVALID);
        dbus_connection_send(_bus, reply, nullptr);
        dbus_message_unref(reply);
    }

    DBusConnection* _bus = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<Shown> _shown;
    std::vector<uint32_t> _clicks;
};

}  // namespace Tesk::Testing
