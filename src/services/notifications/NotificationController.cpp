#include "services/notifications/NotificationController.h"

#include "core/math/Random.h"
#include "core/save/SaveGame.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Notifications {
namespace {

using Localization::LocalizationManager;

std::string Localized(std::span<const std::string_view> keys, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= keys.size()) {
        return {};
    }
    return LocalizationManager::GetLocalizedText(keys[static_cast<size_t>(index)],
                                                 LocalizationManager::TextType::NORMAL);
}

}  // namespace

std::string TitleOf(const Reminders::Wording& wording) {
    return Localized(Reminders::TitleKeys(wording.Type), wording.Title);
}

std::string TextOf(const Reminders::Wording& wording) {
    return Localized(Reminders::TextKeys(wording.Type), wording.Text);
}

bool NotificationController::SwitchOn() const {
    return _parts.Store != nullptr && _parts.Store->SettingsData().IsNotificationsOn;
}

void NotificationController::Start() {
    OnNotificationCancelled();
    if (!SwitchOn() || _parts.Service == nullptr) {
        return;
    }
    _parts.Service->RegisterChannel(
        {std::string(Reminders::kChannelId),
         LocalizationManager::GetLocalizedText(Reminders::kChannelNameKey,
                                               LocalizationManager::TextType::NORMAL),
         LocalizationManager::GetLocalizedText(Reminders::kChannelDescriptionKey,
                                               LocalizationManager::TextType::NORMAL)});
    SendNotifications();
}

void NotificationController::ResetNotifications() {
    if (!SwitchOn()) {
        return;
    }
    OnNotificationCancelled();
    SendNotifications();
}

void NotificationController::OnNotificationsEnabled() {
    OnNotificationCancelled();
    SendNotifications();
}

void NotificationController::OnNotificationCancelled() {
    if (_parts.Service != nullptr) {
        _parts.Service->CancelAll();
    }
}

void NotificationController::SendNotifications() {
    if (_parts.Store == nullptr || _parts.Draws == nullptr) {
        return;
    }
    for (const Reminders::Reminder& reminder :
         Reminders::PlanReminders(_parts.Store->MiniGameData(), Now())) {
        const Reminders::Wording wording = Reminders::DrawWording(reminder.Type, *_parts.Draws);
        SendNotification(TitleOf(wording), TextOf(wording), Reminders::IntentOf(reminder.Type),
                         CalculateTime(reminder.At), Reminders::ReminderId(wording));
    }
}

std::string NotificationController::GetNotifTitle(NotifType type) {
    if (_parts.Draws == nullptr) {
        return {};
    }
    return TitleOf(Reminders::DrawWording(type, *_parts.Draws));
}

std::string NotificationController::GetNotifText(NotifType type) {
    if (_parts.Draws == nullptr) {
        return {};
    }
    return TextOf(Reminders::DrawWording(type, *_parts.Draws));
}

double NotificationController::CalculateTime(double seconds) const {
    return seconds - Now();
}

void NotificationController::SendNotification(const std::string& title, const std::string& text,
                                              const std::string& intent, double notifTime,
                                              const std::string& id) {
    if (_parts.Service == nullptr) {
        return;
    }
    Notification notification;
    notification.Title = title;
    notification.Text = text;
    notification.SmallIcon = std::string(Reminders::kSmallIcon);
    notification.LargeIcon = std::string(Reminders::kLargeIcon);
    notification.Intent = intent;
    notification.Id = id;
    notification.FireTime = Now() + notifTime;
    _parts.Service->Schedule(std::string(Reminders::kChannelId), notification);
}

}  // namespace Tesk::Notifications
