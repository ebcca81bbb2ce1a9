#pragma once

namespace Tesk::Notifications {

/// What the mini-games ask of the reminders: each calls it right after it has stored a new
/// last play and spent the ticket, so the reminders match the new refill times.
class IReminders {
public:
    virtual ~IReminders() = default;

    /// While the player's switch is on: cancels every reminder and plans them all again.
    virtual void ResetNotifications() = 0;
};

/// The game without reminders: nothing is planned. It counts the calls, so tests can read
/// them.
class NoReminders final : public IReminders {
public:
    void ResetNotifications() override { ++Resets; }

    int Resets = 0;
};

}  // namespace Tesk::Notifications
