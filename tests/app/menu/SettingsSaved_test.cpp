#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/App.h"
#include "app/shell/SaveGameHolder.h"
#include "app/support/AppTesting.h"
#include "core/save/FileManager.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

// The whole app on a fresh data folder: the switches reach the disk when the app pauses.
TEST(AppSettingsSaved, EverySwitchIsOnDiskAfterThePause) {
    Testing::TempDir dir;
    Testing::WriteManifest(dir.Path / "sounds", 3, 4, 4, 3);
    Engine::Harness harness(Testing::PhoneWith(4096));
    Boot(harness.GetEngine(), {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    Save::SaveGame& store = *SaveGameHolder::Instance()->Store();
    harness.LoadScene("1_Menu");
    harness.Step();
    ASSERT_TRUE(harness.Tap("Canvas/Screen/SettingsSlot/SettingsButton"));
    harness.Advance(0.5f);
    for (const char* row : {"Sound", "Music", "Notification", "Hints"}) {
        ASSERT_TRUE(harness.Tap(std::string("Canvas/Popups/SettingsPopup/Panel/") + row)) << row;
    }

    harness.GetEngine().SetApplicationPaused(true);
    store.FinishWrites();  // the pause handed the files to the writer thread
    auto settings = Save::FileManager::Load<Save::SettingsData>(Save::SaveGame::SettingsDataKey);
    ASSERT_TRUE(settings && settings.Value().has_value()) << settings.Error();
    EXPECT_FALSE(settings.Value()->IsSoundsOn);
    EXPECT_FALSE(settings.Value()->IsMusicOn);
    EXPECT_FALSE(settings.Value()->IsNotificationsOn);
    auto player = Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey);
    ASSERT_TRUE(player && player.Value().has_value()) << player.Error();
    EXPECT_FALSE(player.Value()->HintsEnabled);
    harness.GetEngine().SetApplicationPaused(false);
    Shutdown(harness.GetEngine());
}

}  // namespace
}  // namespace Tesk::App
