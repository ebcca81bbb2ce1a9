#include "services/notifications/DesktopBus.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>

namespace Tesk::Notifications {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// A server that takes longer is as good as none; only ever a worker waits this long.
constexpr int kCallTimeoutMs = 5000;

std::string Take(DBusError& error) {
    std::string text = error.message != nullptr ? error.message : "unknown D-Bus error";
    dbus_error_free(&error);
    return text;
}

bool AppendString(DBusMessageIter& iter, const std::string& value) {
    const char* text = value.c_str();
    return dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &text) != 0;
}

// One "{sv}" entry of the hints with a string value.
bool AppendStringHint(DBusMessageIter& hints, const char* key, const std::string& value) {
    DBusMessageIter entry;
    DBusMessageIter variant;
    const char* text = value.c_str();
    return dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant) &&
           dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &text) &&
           dbus_message_iter_close_container(&entry, &variant) &&
           dbus_message_iter_close_container(&hints, &entry);
}

}  // namespace

struct DesktopBus::Connection {
    DBusConnection* Bus = nullptr;
    ~Connection() {
        if (Bus != nullptr) {
            dbus_connection_close(Bus);
            dbus_connection_unref(Bus);
        }
    }
};

DesktopBus::DesktopBus(std::unique_ptr<Connection> connection)
    : _connection(std::move(connection)) {}

DesktopBus::~DesktopBus() = default;

std::unique_ptr<DesktopBus> DesktopBus::Connect(std::string& error) {
    DBusError dbusError;
    dbus_error_init(&dbusError);
    auto connection = std::make_unique<Connection>();
    // A private connection: the shared one would be closed under whoever else uses it. The
    // address is read each time (the library keeps the first it saw for the whole process).
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        connection->Bus = dbus_connection_open_private(address, &dbusError);
        if (connection->Bus != nullptr && !dbus_bus_register(connection->Bus, &dbusError)) {
            error = Take(dbusError);
            return nullptr;
        }
    } else {
        connection->Bus = dbus_bus_get_private(DBUS_BUS_SESSION, &dbusError);
    }
    if (connection->Bus == nullptr) {
        error = Take(dbusError);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(connection->Bus, FALSE);
    dbus_bus_add_match(connection->Bus,
                       "type='signal',interface='org.freedesktop.Notifications',"
                       "path='/org/freedesktop/Notifications'",
                       &dbusError);
    if (dbus_error_is_set(&dbusError)) {
        error = Take(dbusError);
        return nullptr;
    }
    return std::unique_ptr<DesktopBus>(new DesktopBus(std::move(connection)));
}

bool DesktopBus::Connected() const {
    return _connection->Bus != nullptr && dbus_connection_get_is_connected(_connection->Bus);
}

std::optional<uint32_t> DesktopBus::Notify(const std::string& title, const std::string& text,
                                           const DesktopLook& look, std::string& error) {
    DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, "Notify");
    if (call == nullptr) {
        error = "out of memory";
        return std::nullopt;
    }
    DBusMessageIter args;
    dbus_message_iter_init_append(call, &args);
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t expires = -1;  // the server's own default
    DBusMessageIter actions;
    DBusMessageIter hints;
    bool built = AppendString(args, look.AppName) &&
                 dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                 AppendString(args, look.Icon) && AppendString(args, title) &&
                 AppendString(args, text) &&
                 dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    // "default" is what a click on the notification itself invokes.
    built = built && AppendString(actions, "default") && AppendString(actions, look.OpenLabel) &&
            dbus_message_iter_close_container(&args, &actions) &&
            dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    if (built && !look.DesktopEntry.empty()) {
        built = AppendStringHint(hints, "desktop-entry", look.DesktopEntry);
    }
    built = built && dbus_message_iter_close_container(&args, &hints) &&
            dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expires);
    if (!built) {
        dbus_message_unref(call);
        error = "out of memory";
        return std::nullopt;
    }
    DBusError dbusError;
    dbus_error_init(&dbusError);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(_connection->Bus, call,
                                                                   kCallTimeoutMs, &dbusError);
    dbus_message_unref(call);
    if (reply == nullptr) {
        error = Take(dbusError);
        return std::nullopt;
    }
    dbus_uint32_t id = 0;
    const bool read =
        dbus_message_get_args(reply, &dbusError, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    if (!read) {
        error = Take(dbusError);
        return std::nullopt;
    }
    return id;
}

std::optional<DesktopBus::Signal> DesktopBus::NextSignal(int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Connected()) {
        DBusMessage* message = dbus_connection_pop_message(_connection->Bus);
        if (message == nullptr) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0 ||
                !dbus_connection_read_write(_connection->Bus, static_cast<int>(left.count()))) {
                return std::nullopt;
            }
            continue;
        }
        std::optional<Signal> signal;
        dbus_uint32_t id = 0;
        if (dbus_message_is_signal(message, kInterface, "ActionInvoked")) {
            const char* action = nullptr;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_STRING,
                                      &action, DBUS_TYPE_INVALID) &&
                std::string_view(action) == "default") {
                signal = Signal{Signal::Kind::Opened, id};
            }
        } else if (dbus_message_is_signal(message, kInterface, "NotificationClosed")) {
            dbus_uint32_t reason = 0;
            if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_UINT32,
                                      &reason, DBUS_TYPE_INVALID)) {
                signal = Signal{Signal::Kind::Closed, id};
            }
        }
        dbus_message_unref(message);
        if (signal) {
            return signal;
        }
    }
    return std::nullopt;
}

}  // namespace Tesk::Notifications
