#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/SaveEnums.h"

namespace Tesk::Save {
class MinigameData;
}

namespace Tesk {
class Random;
}

namespace Tesk::Reminders {

/// What a reminder calls the player back for.
enum class NotifType : int32_t { General = 0, Spin = 1, Scratch = 2, SevenUp = 3 };

/// One reminder to show at `At` (seconds since 1970-01-01 UTC, possibly already past).
struct Reminder {
    NotifType Type = NotifType::General;
    double At = 0.0;
    bool operator==(const Reminder&) const = default;
};

/// The channel every reminder goes out on; its name and description are looked up by key.
inline constexpr std::string_view kChannelId = "channel_id";
inline constexpr std::string_view kChannelNameKey = "reminderChannelName";
inline constexpr std::string_view kChannelDescriptionKey = "reminderChannelDescription";
inline constexpr std::string_view kSmallIcon = "icon_0";
inline constexpr std::string_view kLargeIcon = "icon_1";

/// The general reminders' delays from now: three hours, a day, two days.
inline constexpr double kGeneralDelays[] = {3 * 3600.0, 24 * 3600.0, 48 * 3600.0};

/// Every reminder there is for the mini-games' tickets in `data` and the player's absence,
/// from `now`: seven up seven down with four tickets or fewer at its last play + 2.5 h, the
/// scratch cards with one or none at theirs + 6 h, the wheel without a spin at its last spin
/// + 6 h, then the three general ones. A game's moment may have passed; it is kept as it is.
std::vector<Reminder> PlanReminders(const Save::MinigameData& data, double now);

/// The localization keys of the type's titles and texts (none for a value outside the enum).
std::span<const std::string_view> TitleKeys(NotifType type);
std::span<const std::string_view> TextKeys(NotifType type);

/// A reminder's title and text drawn uniformly and independently, as indices into its keys.
struct Wording {
    NotifType Type = NotifType::General;
    int32_t Title = 0;
    int32_t Text = 0;
    bool operator==(const Wording&) const = default;
};
Wording DrawWording(NotifType type, Random& random);

/// A wording as a short name ("spin.2.1") that outlives the run: a reminder shown after the
/// game has closed is looked up again by it, in the player's language of that moment.
std::string ReminderId(const Wording& wording);
/// The wording a name stands for; none for anything `ReminderId` does not write.
std::optional<Wording> ParseReminderId(std::string_view id);

/// What opening a reminder opens: the menu ("intent") or the mini-game whose tickets it
/// announced ("intent:spin").
std::string IntentOf(NotifType type);
/// The mini-game an intent opens: `None` for the menu and for anything unknown.
MiniGameType GameOfIntent(std::string_view intent);

}  // namespace Tesk::Reminders
