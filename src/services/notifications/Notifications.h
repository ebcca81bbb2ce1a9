#pragma once

#include <string>
#include <vector>

namespace Tesk::Notifications {

/// A channel the player can silence on its own in the phone's settings.
struct Channel {
    std::string Id;
    /// The name and description the phone's settings show.
    std::string Name;
    std::string Description;
};

/// A local notification: shown by the phone at `FireTime` whether the game runs or not.
struct Notification {
    std::string Title;
    std::string Text;
    /// The icons' names as the platform's resources know them.
    std::string SmallIcon;
    std::string LargeIcon;
    /// What opening it opens ("intent": the menu; "intent:spin": that mini-game).
    std::string Intent;
    /// The reminder's wording by name ("spin.2.1"), for a platform that shows it from
    /// outside the game and looks its texts up again then.
    std::string Id;
    /// Seconds since 1970-01-01 UTC.
    double FireTime = 0.0;
};

/// The phone's local notifications.
class INotifications {
public:
    virtual ~INotifications() = default;

    /// Registers `channel` (again: its texts are updated).
    virtual void RegisterChannel(const Channel& channel) = 0;
    /// Schedules `notification` on the registered channel `channelId`.
    virtual void Schedule(const std::string& channelId, const Notification& notification) = 0;
    /// Cancels every notification this game has scheduled and not yet shown.
    virtual void CancelAll() = 0;
};

/// The game without a notifications service: nothing is scheduled. It keeps what it was
/// asked, so tests can read it.
class NoNotifications final : public INotifications {
public:
    struct Scheduled {
        std::string ChannelId;
        Notification What;
    };

    void RegisterChannel(const Channel& channel) override { Channels.push_back(channel); }
    void Schedule(const std::string& channelId, const Notification& notification) override {
        Asked.push_back({channelId, notification});
    }
    void CancelAll() override { ++CancelAllCalls; }

    std::vector<Channel> Channels;
    std::vector<Scheduled> Asked;
    int CancelAllCalls = 0;
};

}  // namespace Tesk::Notifications
