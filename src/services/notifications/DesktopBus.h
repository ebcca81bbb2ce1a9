#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Tesk::Notifications {

/// What a desktop notification looks like beyond its title and text.
struct DesktopLook {
    /// The sender's name the notification server shows.
    std::string AppName = "Yatzy";
    /// The icon: a themed icon's name or a file's absolute path.
    std::string Icon;
    /// The desktop entry's name without ".desktop", so the server can group and theme it.
    std::string DesktopEntry;
    /// The label of the action that opens the game (servers may show it as a button).
    std::string OpenLabel;
};

/// A private connection to the user's session bus for the freedesktop notification interface
/// (org.freedesktop.Notifications). Blocking: used only on a worker thread or in a process of
/// its own.
class DesktopBus {
public:
    /// What the server reported about one of our notifications.
    struct Signal {
        enum class Kind { Opened, Closed };
        Kind What = Kind::Closed;
        uint32_t Id = 0;
    };

    /// Connects to the session bus ($DBUS_SESSION_BUS_ADDRESS); none, with `error` set, when
    /// there is no bus to reach.
    static std::unique_ptr<DesktopBus> Connect(std::string& error);
    ~DesktopBus();
    DesktopBus(const DesktopBus&) = delete;
    DesktopBus& operator=(const DesktopBus&) = delete;

    /// Shows a notification now; the server's id, or none with `error` set (no server owns
    /// the name, or it did not answer within a few seconds).
    std::optional<uint32_t> Notify(const std::string& title, const std::string& text,
                                   const DesktopLook& look, std::string& error);
    /// The next signal about a notification, waiting at most `timeoutMs`; none when nothing
    /// came or the bus went away (`Connected` says which).
    std::optional<Signal> NextSignal(int timeoutMs);
    bool Connected() const;

private:
    struct Connection;
    explicit DesktopBus(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> _connection;
};

}  // namespace Tesk::Notifications
