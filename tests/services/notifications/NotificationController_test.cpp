#include "services/notifications/NotificationController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/math/Random.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"

namespace Tesk::Notifications {
namespace {

using Reminders::NotifType;

constexpr double kNow = 1767225600.0;  // 2026-01-01 00:00 UTC

/// A platform that keeps what is scheduled until it is cancelled, as a phone does.
class Book final : public INotifications {
public:
    void RegisterChannel(const Channel& channel) override { Channels.push_back(channel); }
    void Schedule(const std::string& channelId, const Notification& n) override {
        EXPECT_EQ(channelId, "channel_id");
        Live.push_back(n);
    }
    void CancelAll() override {
        Live.clear();
        ++Cancels;
    }

    std::vector<Channel> Channels;
    std::vector<Notification> Live;
    int Cancels = 0;
};

class NoCatalogue final : public Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
};

bool In(std::span<const std::string_view> keys, const std::string& text) {
    return std::find(keys.begin(), keys.end(), text) != keys.end();
}

/// Without text tables a look-up answers the key itself, so each title names its key.
class NotificationControllerTest : public ::testing::Test {
protected:
    Save::MinigameData& Games() { return Store.MiniGameData(); }
    std::vector<NotifType> Types() const {
        std::vector<NotifType> types;
        for (const Notification& n : Platform.Live) {
            types.push_back(n.Intent == "intent"           ? NotifType::General
                            : n.Intent == "intent:spin"    ? NotifType::Spin
                            : n.Intent == "intent:scratch" ? NotifType::Scratch
                                                           : NotifType::SevenUp);
        }
        return types;
    }
    /// The wheel's spin as the game plays it: ticket spent, last play stored, reset.
    void Spin() {
        Games().ChangeSpins(-1);
        Games().LastSpinTime = Now;
        Controller.ResetNotifications();
    }

    double Now = kNow;
    MemoryPreferences Prefs;
    NoCatalogue Catalogue;
    Save::SaveGame Store{Prefs, Catalogue};
    Book Platform;
    Random Draws{11};
    NotificationController Controller{{&Platform, &Store, [this] { return Now; }, &Draws}};
};

TEST_F(NotificationControllerTest, ASpinPlansOneSpinReminderSixHoursOnBesideTheGeneralOnes) {
    Controller.Start();
    Now += 600.0;
    Spin();
    ASSERT_EQ(Types(), (std::vector<NotifType>{NotifType::Spin, NotifType::General,
                                               NotifType::General, NotifType::General}));
    EXPECT_DOUBLE_EQ(Platform.Live[0].FireTime, Now + 21600.0);
    EXPECT_DOUBLE_EQ(Platform.Live[1].FireTime, Now + 3 * 3600.0);
    EXPECT_DOUBLE_EQ(Platform.Live[2].FireTime, Now + 24 * 3600.0);
    EXPECT_DOUBLE_EQ(Platform.Live[3].FireTime, Now + 48 * 3600.0);

    // A second spin (from an ad) replaces the set: still one of each.
    Games().ChangeSpins(1);
    Now += 60.0;
    Spin();
    EXPECT_EQ(Platform.Live.size(), 4U);
    EXPECT_DOUBLE_EQ(Platform.Live[0].FireTime, Now + 21600.0);

    // The other games join once their sets are broken into.
    Games().SevenUp = 4;
    Games().LastSevenUpTime = Now - 100.0;
    Games().Scratch = 1;
    Games().LastScratchTime = Now - 30000.0;
    Controller.ResetNotifications();
    ASSERT_EQ(Types(),
              (std::vector<NotifType>{NotifType::SevenUp, NotifType::Scratch, NotifType::Spin,
                                      NotifType::General, NotifType::General, NotifType::General}));
    EXPECT_DOUBLE_EQ(Platform.Live[0].FireTime, Now - 100.0 + 9000.0);
    EXPECT_DOUBLE_EQ(Platform.Live[1].FireTime, Now - 30000.0 + 21600.0) << "past, kept";
}

TEST_F(NotificationControllerTest, EachReminderCarriesAWordingOfItsOwnTypeAndItsIcons) {
    Games().Spin = 0;
    Games().Scratch = 0;
    Games().SevenUp = 0;
    Controller.Start();
    ASSERT_EQ(Platform.Channels.size(), 1U);
    EXPECT_EQ(Platform.Channels[0].Id, "channel_id");
    EXPECT_EQ(Platform.Channels[0].Name, "reminderChannelName");
    const std::vector<NotifType> types = Types();
    ASSERT_EQ(types.size(), 6U);
    for (size_t i = 0; i < types.size(); ++i) {
        const Notification& n = Platform.Live[i];
        const std::optional<Reminders::Wording> wording = Reminders::ParseReminderId(n.Id);
        ASSERT_TRUE(wording.has_value()) << n.Id;
        EXPECT_EQ(wording->Type, types[i]);
        EXPECT_EQ(n.Title, TitleOf(*wording));
        EXPECT_TRUE(In(Reminders::TitleKeys(types[i]), n.Title)) << n.Title;
        EXPECT_TRUE(In(Reminders::TextKeys(types[i]), n.Text)) << n.Text;
        EXPECT_EQ(n.SmallIcon, "icon_0");
        EXPECT_EQ(n.LargeIcon, "icon_1");
    }
    EXPECT_EQ(Controller.GetNotifTitle(static_cast<NotifType>(4)), "");
    EXPECT_EQ(Controller.GetNotifText(static_cast<NotifType>(-1)), "");
    EXPECT_DOUBLE_EQ(Controller.CalculateTime(kNow - 5.0), -5.0);
}

TEST_F(NotificationControllerTest, TheSwitchOffPlansAndCancelsNothingAndOnWaitsForTheNextReset) {
    Controller.Start();
    ASSERT_EQ(Platform.Live.size(), 3U);
    Store.SettingsData().ToggleNotifications();
    Spin();
    EXPECT_EQ(Platform.Cancels, 1) << "only the start's";
    EXPECT_EQ(Types().size(), 3U) << "those planned before stay";

    // The next start cancels them and plans none.
    Controller.Start();
    EXPECT_EQ(Platform.Cancels, 2);
    EXPECT_TRUE(Platform.Live.empty());
    EXPECT_EQ(Platform.Channels.size(), 1U) << "no channel is registered while off";

    // Turned on again: nothing until a reset, which then plans the whole set.
    Store.SettingsData().ToggleNotifications();
    EXPECT_TRUE(Platform.Live.empty());
    Controller.ResetNotifications();
    EXPECT_EQ(Types().size(), 4U);
    Controller.OnNotificationsEnabled();
    EXPECT_EQ(Types().size(), 4U) << "never a second set";
}

}  // namespace
}  // namespace Tesk::Notifications
