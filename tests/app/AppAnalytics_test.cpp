#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/AppContext.h"
#include "app/shell/SaveGameHolder.h"
#include "app/support/AppTesting.h"
#include "core/events/GameEvents.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "services/analytics/DesktopAnalytics.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

/// The names a run's analytics file holds, in order.
std::vector<std::string> NamesIn(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        names.push_back(nlohmann::json::parse(line)["name"]);
    }
    return names;
}

TEST(AppAnalytics, TheRunReportsIntoTheDataFolderUntilSharingIsTurnedOff) {
    Testing::TempDir dir;
    Testing::WriteManifest(dir.Path / "sounds", 3, 4, 4, 3);
    std::optional<Engine::Harness> harness(std::in_place, Testing::PhoneWith(4096));
    AppContext& context = Boot(harness->GetEngine(),
                               {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    Save::SaveGame& store = *SaveGameHolder::Instance()->Store();
    auto* analytics = dynamic_cast<Analytics::DesktopAnalytics*>(context.Analytics);
    ASSERT_NE(analytics, nullptr);
    while (!analytics->Telemetry().Ready()) {
        std::this_thread::yield();
    }

    context.Events->Raise(Events::ButtonPressed{Events::Button::PlayNow});  // not reporting yet
    store.PlayerData().PreferredCountry = true;
    context.Events->Raise(Events::ButtonPressed{Events::Button::PlaySolo});
    // The switch's own event is the first one the player no longer shares.
    context.Events->Raise(Events::SettingChanged{Events::Setting::ShareUsage, false});
    context.Events->Raise(Events::ButtonPressed{Events::Button::PlayRooms});
    harness->Step();
    harness.reset();  // the run's end writes what is queued

    const std::filesystem::path folder = dir.Path / "data" / "analytics";
    EXPECT_EQ(NamesIn(folder / "secondary.jsonl"),
              std::vector<std::string>{"Play_Pressed:Play_Solo"});
    // The device facts were dropped too: the player did not report at the start.
    EXPECT_EQ(NamesIn(folder / "primary.jsonl"), std::vector<std::string>{"play_solo_pressed"});
}

}  // namespace
}  // namespace Tesk::App
