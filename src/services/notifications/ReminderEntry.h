#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "services/notifications/DesktopBus.h"

namespace Tesk::Notifications {

/// A reminder shown by the game's `--notify ID` entry, which the service manager's timer runs
/// after the game has closed.
struct ReminderEntry {
    /// The player's data folder (the language chosen there; held while the game runs).
    std::filesystem::path DataDir;
    /// The content folder with the text tables.
    std::filesystem::path AssetsDir;
    /// The reminder's wording by name (`Reminders::ReminderId`).
    std::string Id;
    DesktopLook Look;
    /// How long to wait for the player to open it before giving up.
    int WaitSeconds = 12 * 3600;
};

/// What came of it.
struct ReminderOutcome {
    /// The intent to open the game with: set when the player opened the reminder.
    std::optional<std::string> Open;
    /// Why nothing was shown; empty when it was shown, or when the game runs on the data
    /// folder (then the game shows its own reminders).
    std::string Error;
};

/// Shows the reminder in the player's language and waits until it is opened or closed.
ReminderOutcome ShowReminder(const ReminderEntry& entry);

}  // namespace Tesk::Notifications
