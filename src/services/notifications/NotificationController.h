#pragma once

#include <functional>
#include <string>

#include "core/reminders/ReminderPlan.h"
#include "services/notifications/Notifications.h"
#include "services/notifications/Reminders.h"

namespace Tesk {
class Random;
}

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::Notifications {

/// Plans the reminders that call the player back: one per mini-game whose full set of tickets
/// has been broken into, when the set is back, and three general ones. Every planning starts
/// from nothing (all are cancelled first) and nothing about them is kept: they follow from the
/// mini-games' record and the clock. The player's notification switch decides whether any are
/// planned; turning it off cancels nothing and turning it on plans nothing until the next
/// start or reset. Titles and texts are drawn at random and read by key from the text tables.
class NotificationController final : public IReminders {
public:
    using NotifType = Reminders::NotifType;

    struct Parts {
        /// Where reminders are scheduled; must outlive the controller.
        INotifications* Service = nullptr;
        /// The records the plan reads (re-read at each planning: a cloud load replaces them).
        Save::SaveGame* Store = nullptr;
        /// Seconds since 1970-01-01 UTC.
        std::function<double()> Now;
        /// Draws the wordings; the controller's own, so planning never shifts the game's draws.
        Tesk::Random* Draws = nullptr;
    };

    explicit NotificationController(Parts parts) : _parts(std::move(parts)) {}

    /// The game has started: cancels every reminder of an earlier run, then, while the switch
    /// is on, registers the channel and plans them all.
    void Start();
    /// While the switch is on: cancels every reminder, then plans them all again.
    void ResetNotifications() override;
    /// Plans every reminder the records call for.
    void SendNotifications();
    /// Plans them all afresh (cancelling first, so there is never a second set).
    void OnNotificationsEnabled();
    /// Cancels every scheduled reminder of the game.
    void OnNotificationCancelled();

    /// A title or text of `type` drawn at random, in the player's language; empty for a value
    /// outside the enum.
    std::string GetNotifTitle(NotifType type);
    std::string GetNotifText(NotifType type);
    /// Seconds from now until `seconds` (since 1970-01-01 UTC); negative once past.
    double CalculateTime(double seconds) const;
    /// Schedules one reminder `notifTime` seconds from now.
    void SendNotification(const std::string& title, const std::string& text,
                          const std::string& intent, double notifTime, const std::string& id = {});

private:
    bool SwitchOn() const;
    double Now() const { return _parts.Now ? _parts.Now() : 0.0; }

    Parts _parts;
};

/// A wording's title and text in the player's language.
std::string TitleOf(const Reminders::Wording& wording);
std::string TextOf(const Reminders::Wording& wording);

}  // namespace Tesk::Notifications
