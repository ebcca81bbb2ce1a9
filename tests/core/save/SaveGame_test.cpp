#include "core/save/SaveGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "core/save/FileManager.h"
#include "core/util/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Tesk::Save {
namespace {

using Testing::LogCapture;
using Testing::TempDir;

// A catalogue authored out of order, with one ad-unlockable skin.
class TestCatalogue : public IDiceCatalogue {
public:
    std::vector<DiceCatalogueEntry> Entries{{3, false}, {1, false}, {2, true}};
    std::vector<DiceCatalogueEntry> SortById() override {
        std::ranges::stable_sort(Entries, {}, &DiceCatalogueEntry::DiceId);
        return Entries;
    }
};

class SaveGameTest : public ::testing::Test {
protected:
    TempDir dir;
    MemoryPreferences prefs;
    TestCatalogue catalogue;
    LogCapture log;

    void SetUp() override { FileManager::SetPersistentDataPath(dir.Path); }
    void TearDown() override { AtomicFile::FailWritesAfterForTesting(std::nullopt); }

    std::unique_ptr<SaveGame> Start() {
        auto store = std::make_unique<SaveGame>(prefs, catalogue);
        SaveGame::SetInstance(store.get());
        store->Load();
        return store;
    }
    bool FileExists(std::string_view key) const {
        return std::filesystem::exists(FileManager::PathFor(key));
    }
    size_t FileCount() const {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(FileManager::DataPath())) {
            n += entry.path().extension() == ".dat" ? 1 : 0;
        }
        return n;
    }
    static bool AnyDirty(SaveGame& s) {
        return s.SettingsData().Dirty || s.PlayerData().Dirty || s.GameData().Dirty ||
               s.MiniGameData().Dirty || s.DiceData().Dirty || s.StatsData().Dirty;
    }
};

TEST_F(SaveGameTest, FirstStartCreatesDirtyDefaultsAndTheFirstPauseWritesAll) {
    auto store = Start();
    EXPECT_EQ(prefs.GetInt("FirstTime"), 1);
    EXPECT_TRUE(store->SettingsData().Dirty && store->PlayerData().Dirty &&
                store->GameData().Dirty && store->MiniGameData().Dirty && store->DiceData().Dirty &&
                store->StatsData().Dirty);
    EXPECT_FALSE(std::filesystem::exists(FileManager::DataPath()));
    const auto& dice = store->DiceData();
    ASSERT_EQ(dice.DiceSaveData.size(), 3u);
    EXPECT_EQ(dice.DiceSaveData[0], (DiceData::DiceSave{1, true, true, false}));
    EXPECT_EQ(dice.DiceSaveData[1], (DiceData::DiceSave{2, false, false, true}));
    EXPECT_EQ(dice.DiceInUse, 1);
    EXPECT_EQ(store->StatsData().SoloGameStats.MaxGold.ToString(), "5K");
    EXPECT_EQ(catalogue.Entries.front().DiceId, 1);

    store->OnApplicationPause(true);
    EXPECT_EQ(FileCount(), 6u);
    EXPECT_FALSE(AnyDirty(*store));
    EXPECT_TRUE(log.Errors.empty());
}

TEST_F(SaveGameTest, ProgressSurvivesARestart) {
    {
        auto store = Start();
        store->PlayerData().ChangeGold(InfNumber(1495000.0), Analytics::ItemTypes::EndGame);
        store->PlayerData().PlayerName = "Tuğçe";
        store->PlayerData().UserID = "u-42";
        store->GameData().OpponentName = "Fırat";
        store->GameData().Diff = Difficulty::Hard;
        store->GameData().GameYatzyType = YatzyType::Yatzy;
        store->MiniGameData().ChangeSevenUp(-6);
        store->DiceData().SelectDice(2);
        store->StatsData().AddStats(PlayMode::Multi, 1, 311, InfNumber(200.0));
        store->Save();
    }
    catalogue.Entries = {{2, true}, {3, false}, {1, false}};
    auto store = Start();
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_FALSE(AnyDirty(*store));
    EXPECT_EQ(store->PlayerData().Gold.ToString(), "1.5M");
    EXPECT_EQ(store->PlayerData().PlayerName, "Tuğçe");
    EXPECT_EQ(store->PlayerData().UserID, "u-42");
    EXPECT_EQ(store->GameData().OpponentName, "Fırat");
    EXPECT_EQ(store->GameData().Diff, Difficulty::Hard);
    EXPECT_EQ(store->GameData().GameYatzyType, YatzyType::Yatzy);
    EXPECT_EQ(store->MiniGameData().SevenUp, -1);
    EXPECT_EQ(store->DiceData().DiceInUse, 2);
    EXPECT_EQ(store->StatsData().MultiplayerGameStats.MaxScore, 311);
    // The catalogue is in id order after loading, whatever its authored order.
    EXPECT_EQ(catalogue.Entries.front().DiceId, 1);
    EXPECT_EQ(catalogue.Entries.back().DiceId, 3);
}

TEST_F(SaveGameTest, APauseWritesOnlyWhatChanged) {
    Start()->Save();
    for (const auto& entry : std::filesystem::directory_iterator(FileManager::DataPath())) {
        std::filesystem::remove(entry.path());
    }
    auto store = Start();  // files gone: repaired, nothing dirty
    log.Errors.clear();
    store->Save();
    EXPECT_EQ(FileCount(), 0u);

    store->PlayerData().ChangeExp(5);
    store->StatsData().OnGameStarted(PlayMode::Solo);
    store->Save();
    EXPECT_EQ(FileCount(), 2u);
    EXPECT_TRUE(FileExists(SaveGame::PlayerDataKey));
    EXPECT_TRUE(FileExists(SaveGame::StatsDataKey));
}

TEST_F(SaveGameTest, MissingFilesAfterTheFirstStartAreRepairedFromDefaults) {
    prefs.SetInt("FirstTime", 1);
    auto store = Start();
    EXPECT_FALSE(AnyDirty(*store));
    EXPECT_EQ(prefs.GetInt("FixSaveGame"), 1);
    EXPECT_EQ(store->PlayerData().Gold.ToString(), "5K");
    EXPECT_EQ(store->StatsData().SoloGameStats.MaxGold.ToString(), "0");
    EXPECT_EQ(store->DiceData().DiceInUse, 1);
    ASSERT_EQ(log.Errors.size(), 2u);
    EXPECT_EQ(log.Errors[0],
              "Load\nFirstTime: 1\nFixSaveGame: 0\n_settingsData: False\n_playerData: False\n"
              "_gameData: False\n_minigameData: False\n_diceData: False\n_statsData: False\n");
    EXPECT_EQ(log.Errors[1], "FixSaveGame");
}

TEST_F(SaveGameTest, ACorruptDiceFileRebuildsOnlyTheDice) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(300);
        store->DiceData().PurchaseDice(3, InfNumber(1000.0));
        store->Save();
    }
    std::ofstream(FileManager::PathFor(SaveGame::DiceDataKey), std::ios::binary) << "garbage";
    auto store = Start();
    EXPECT_GT(store->PlayerData().Level, 1);
    EXPECT_EQ(store->PlayerData().Gold.ToString(), "4K");
    const auto& dice = store->DiceData().DiceSaveData;
    ASSERT_EQ(dice.size(), 3u);
    EXPECT_FALSE(dice[2].IsPurchased);
    EXPECT_TRUE(dice[0].IsPurchased && dice[0].IsUsing);
    EXPECT_TRUE(dice[1].AdDice);
    EXPECT_FALSE(AnyDirty(*store));
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_NE(log.Errors[0].find("_diceData: False\n_statsData: True\nex: yf45VGl.dat: "),
              std::string::npos)
        << log.Errors[0];
}

TEST_F(SaveGameTest, AnInterruptedSaveKeepsTheLastGoodFile) {
    auto store = Start();
    store->Save();
    store->PlayerData().ChangeGold(InfNumber(777.0), Analytics::ItemTypes::HourlyGift);
    AtomicFile::FailWritesAfterForTesting(20);
    store->Save();
    AtomicFile::FailWritesAfterForTesting(std::nullopt);
    EXPECT_TRUE(store->PlayerData().Dirty);  // nothing cleared: the next pause tries again
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_TRUE(log.Errors[0].starts_with("Save\n_settingsData: True\n")) << log.Errors[0];

    log.Errors.clear();
    auto reloaded = Start();
    EXPECT_TRUE(log.Errors.empty());
    EXPECT_EQ(reloaded->PlayerData().Gold.ToString(), "5K");
    store->Save();
    EXPECT_EQ(Start()->PlayerData().Gold.ToString(), "5.78K");
}

TEST_F(SaveGameTest, LostPreferencesDoNotWipeProgress) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(100);
        store->Save();
    }
    prefs.DeleteAll();
    auto store = Start();
    EXPECT_EQ(store->PlayerData().Level, 2);
    ASSERT_EQ(log.Warnings.size(), 1u);
}

TEST_F(SaveGameTest, ThePlayerFileIsWrittenOnRequestAlone) {
    auto store = Start();
    store->SavePlayer();
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_TRUE(store->PlayerData().Dirty);
}

TEST_F(SaveGameTest, NoInstanceIsReported) {
    SaveGame::SetInstance(nullptr);
    EXPECT_EQ(SaveGame::Instance(), nullptr);
    ASSERT_EQ(log.Errors.size(), 1u);
    EXPECT_TRUE(
        log.Errors[0].starts_with("SaveGame instance is null with initialization status: "));
}

}  // namespace
}  // namespace Tesk::Save
