#include <benchmark/benchmark.h>

#include "core/math/Random.h"
#include "core/prefs/Preferences.h"
#include "core/save/SaveGame.h"
#include "engine/services/TextResources.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationManager.h"
#include "services/notifications/DesktopNotifications.h"
#include "services/notifications/NotificationController.h"

namespace Tesk {
namespace {

class NoCatalogue final : public Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {}; }
};

/// Keeps the set as a phone would: cancelling empties it.
class Kept final : public Notifications::INotifications {
public:
    void RegisterChannel(const Notifications::Channel&) override {}
    void Schedule(const std::string&, const Notifications::Notification& n) override {
        Live.push_back(n);
    }
    void CancelAll() override { Live.clear(); }
    std::vector<Notifications::Notification> Live;
};

// What a play's reset costs the frame: cancel, plan all six reminders (every game spent),
// draw and look up their wordings in the German tables, schedule them.
void BM_ResetReminders(benchmark::State& state) {
    Engine::FolderTextResources texts(YATZY_SOURCE_ASSETS_DIR);
    Localization::LocalizationManager manager(texts);
    Localization::LocalizationManager::Register(manager);
    Localization::UseCulture(manager, "de-DE");
    MemoryPreferences prefs;
    NoCatalogue catalogue;
    Save::SaveGame store(prefs, catalogue);
    store.MiniGameData().Spin = 0;
    store.MiniGameData().Scratch = 0;
    store.MiniGameData().SevenUp = 0;
    Kept platform;
    Random draws(3);
    double now = 1767225600.0;
    Notifications::NotificationController controller(
        {&platform, &store, [&now] { return now; }, &draws});
    for (auto _ : state) {
        controller.ResetNotifications();
        benchmark::DoNotOptimize(platform.Live.data());
        now += 1.0;
    }
    if (platform.Live.size() != 6) {
        state.SkipWithError("the plan is not six reminders");
    }
    Localization::LocalizationManager::Clear();
}
BENCHMARK(BM_ResetReminders)->Unit(benchmark::kMicrosecond);

// The same on the desktop: the frame's share is the plan and the hand-over to the worker, whose
// commands (here /bin/true for the service manager's) run between the measured calls.
void BM_ResetRemindersOnTheDesktop(benchmark::State& state) {
    MemoryPreferences prefs;
    NoCatalogue catalogue;
    Save::SaveGame store(prefs, catalogue);
    store.MiniGameData().Spin = 0;
    store.MiniGameData().Scratch = 0;
    store.MiniGameData().SevenUp = 0;
    double now = 1767225600.0;
    Notifications::DesktopNotifications::Setup setup;
    setup.NotifyCommand = {"/opt/yatzy"};
    setup.Now = [&now] { return now; };
    setup.SystemdRun = "true";
    setup.Systemctl = "true";
    Notifications::DesktopNotifications desktop(std::move(setup));
    Random draws(3);
    Notifications::NotificationController controller(
        {&desktop, &store, [&now] { return now; }, &draws});
    for (auto _ : state) {
        controller.ResetNotifications();
        desktop.Poll();
        state.PauseTiming();
        desktop.Flush();
        now += 1.0;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ResetRemindersOnTheDesktop)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
}  // namespace Tesk
