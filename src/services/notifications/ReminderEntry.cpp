#include "services/notifications/ReminderEntry.h"

#include <chrono>

#include "core/prefs/Preferences.h"
#include "core/reminders/ReminderPlan.h"
#include "core/util/FolderLock.h"
#include "engine/services/TextResources.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationManager.h"
#include "services/notifications/NotificationController.h"

namespace Tesk::Notifications {

ReminderOutcome ShowReminder(const ReminderEntry& entry) {
    ReminderOutcome outcome;
    const std::optional<Reminders::Wording> wording = Reminders::ParseReminderId(entry.Id);
    if (!wording) {
        outcome.Error = "no reminder is called '" + entry.Id + "'";
        return outcome;
    }
    // A game running on the folder shows its reminders itself; only asked, never kept, so
    // the game can still start while this one is on screen.
    if (FolderLock::Take(entry.DataDir).GetState() == FolderLock::State::Busy) {
        return outcome;
    }
    Engine::FolderTextResources texts(entry.AssetsDir);
    Localization::LocalizationManager manager(texts);
    Localization::LocalizationManager::Register(manager);
    const JsonFilePreferences prefs(entry.DataDir / "prefs.json", /*readOnly=*/true);
    Localization::UseCulture(manager,
                             Localization::ChosenCulture(prefs, Localization::ProcessEnvironment));
    DesktopLook look = entry.Look;
    look.OpenLabel = Localization::LocalizationManager::GetLocalizedText(
        "play", Localization::LocalizationManager::TextType::NORMAL);
    const std::string title = TitleOf(*wording);
    const std::string text = TextOf(*wording);
    Localization::LocalizationManager::Clear();

    std::unique_ptr<DesktopBus> bus = DesktopBus::Connect(outcome.Error);
    if (bus == nullptr) {
        return outcome;
    }
    const std::optional<uint32_t> id = bus->Notify(title, text, look, outcome.Error);
    if (!id) {
        return outcome;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(entry.WaitSeconds);
    while (bus->Connected() && std::chrono::steady_clock::now() < until) {
        const std::optional<DesktopBus::Signal> signal = bus->NextSignal(1000);
        if (!signal || signal->Id != *id) {
            continue;
        }
        if (signal->What == DesktopBus::Signal::Kind::Opened) {
            outcome.Open = Reminders::IntentOf(wording->Type);
        }
        break;
    }
    return outcome;
}

}  // namespace Tesk::Notifications
