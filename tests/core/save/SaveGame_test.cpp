#include "core/save/SaveGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/RecordEdit.h"
#include "core/save/RecordFields.h"
#include "core/util/AtomicFile.h"
#include "support/LogCapture.h"
#include "support/RecordingEvents.h"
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
    void TearDown() override {
        AtomicFile::FailWritesAfterForTesting(std::nullopt);
        AtomicFile::FailReadsForTesting("", 0, 0);
    }

    std::unique_ptr<SaveGame> Start() {
        auto store = std::make_unique<SaveGame>(prefs, catalogue);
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
    static std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void Put(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static size_t DirtyCount(SaveGame& s) {
        size_t dirty = 0;
        ForEachRecord(s, [&](const auto&, const auto& record) { dirty += record.Dirty ? 1 : 0; });
        return dirty;
    }
    static bool AnyDirty(SaveGame& s) { return DirtyCount(s) > 0; }
};

TEST_F(SaveGameTest, FirstStartCreatesDirtyDefaultsAndTheFirstPauseWritesAll) {
    auto store = Start();
    EXPECT_EQ(prefs.GetInt("FirstTime"), 1);
    EXPECT_EQ(DirtyCount(*store), kRecordCount);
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
        store->MiniGameData().ChangeSevenUp(-4);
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
    EXPECT_EQ(store->MiniGameData().SevenUp, 1);
    EXPECT_EQ(store->DiceData().DiceInUse, 2);
    EXPECT_EQ(store->StatsData().MultiplayerGameStats.MaxScore, 311);
    // The catalogue is in id order after loading, whatever its authored order.
    EXPECT_EQ(catalogue.Entries.front().DiceId, 1);
    EXPECT_EQ(catalogue.Entries.back().DiceId, 3);
}

// The records raise on the store's bus however they came to be: created, loaded, repaired or
// replaced. The bus is no member of the saved record.
TEST_F(SaveGameTest, TheRecordsRaiseOnTheStoresBusHoweverTheyCameToBe) {
    using Raised = std::vector<Events::GameEvent>;
    Testing::RecordingEvents events;
    const auto gift = [](SaveGame& store) {
        store.PlayerData().ChangeGold(InfNumber(10.0), Analytics::ItemTypes::HourlyGift);
    };
    const Events::GameEvent gold =
        Events::GoldChanged{Analytics::ItemTypes::HourlyGift, InfNumber(10.0)};
    {
        auto store = std::make_unique<SaveGame>(prefs, catalogue);
        store->SetEvents(&events.Bus);
        store->Load();  // a first start creates the records
        gift(*store);
        store->GameData().SetUpTutorial();
        store->MiniGameData().ChangeSpins(1);
        store->DiceData().PurchaseDice(2, InfNumber(0.0), store->PlayerData());
        EXPECT_EQ(events.Raised,
                  (Raised{gold, Events::TutorialBegun{},
                          Events::TicketsChanged{MiniGameType::Spin, 1}, Events::DiceBought{2}}));
        store->Save();
    }
    std::filesystem::remove(FileManager::PathFor(SaveGame::DiceDataKey));
    auto store = std::make_unique<SaveGame>(prefs, catalogue);
    store->SetEvents(&events.Bus);
    store->Load();  // the files, and the dice record repaired from defaults
    events.Raised.clear();
    gift(*store);
    store->DiceData().PurchaseDice(3, InfNumber(100.0), store->PlayerData());
    EXPECT_EQ(events.Raised,
              (Raised{gold, Events::DiceBought{3},
                      Events::GoldChanged{Analytics::ItemTypes::Dice, InfNumber(-100.0)}}));

    events.Raised.clear();
    store->SetPlayerData(PlayerData{});
    gift(*store);
    EXPECT_EQ(events.Raised, (Raised{gold}));

    // Attached or not, the record's bytes are the same.
    PlayerData alone = store->PlayerData();
    alone.AttachEvents(nullptr);
    EXPECT_EQ(FileManager::Serialize(store->PlayerData()).Value(),
              FileManager::Serialize(alone).Value());

    events.Raised.clear();
    store->SetEvents(nullptr);
    gift(*store);
    EXPECT_TRUE(events.Raised.empty());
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
        store->DiceData().PurchaseDice(3, InfNumber(1000.0), store->PlayerData());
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

// Damaged preferences are set aside and started afresh, empty, and the store then loads the
// save files it finds; it wrote nothing back, so every later start took that way again.
TEST_F(SaveGameTest, PreferencesStartedAfreshGetFirstTimeBackWhenSaveFilesExist) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(100);
        store->Save();
    }
    const auto file = dir.Path / "prefs.json";
    std::ofstream(file) << "{\"FirstTime\": 1,";
    for (int start = 1; start <= 2; ++start) {
        log.Warnings.clear();
        JsonFilePreferences onDisk(file);
        SaveGame store(onDisk, catalogue);
        store.Load();
        EXPECT_EQ(store.PlayerData().Level, 2);
        const bool unset = std::ranges::any_of(log.Warnings, [](const std::string& w) {
            return w.starts_with("FirstTime is not set");
        });
        EXPECT_EQ(unset, start == 1) << "start " << start;
    }
    EXPECT_EQ(JsonFilePreferences(file).GetInt("FirstTime"), 1);
}

// One changed byte in a file once read as healthy: a member renamed lost the progress it held
// (gold back to 5K), and the next save wrote that over the file with no copy kept.
TEST_F(SaveGameTest, ARecordOfOtherMembersOrImpossibleValuesIsKeptAsideBeforeItIsReplaced) {
    {
        auto store = Start();
        store->PlayerData().ChangeGold(InfNumber(1495000.0), Analytics::ItemTypes::EndGame);
        store->PlayerData().ChangeExp(7);
        store->Save();
    }
    const auto file = FileManager::PathFor(SaveGame::PlayerDataKey);
    const std::vector<uint8_t> good = Bytes(file);
    // Overwrites the first `from` in the file with `to`, of the same length.
    auto change = [&](std::string from, std::string to) {
        std::vector<uint8_t> bytes = good;
        auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end(),
                              [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
        EXPECT_NE(at, bytes.end()) << from;
        if (at != bytes.end()) {
            std::copy(to.begin(), to.end(), at);
        }
        return bytes;
    };
    double mantissa = FileManager::Load<PlayerData>(SaveGame::PlayerDataKey)
                          .Value()
                          ->Gold.RawPrecision();  // of 1.5M
    std::string plus(sizeof mantissa, '\0');
    std::memcpy(plus.data(), &mantissa, sizeof mantissa);
    mantissa = -mantissa;
    std::string minus(sizeof mantissa, '\0');
    std::memcpy(minus.data(), &mantissa, sizeof mantissa);
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Error;
    };
    const Case cases[] = {
        {"Gold renamed Golx", change("Gold", "Golx"),
         "jkdyrCs.dat: Tesk.Save.PlayerData.Gold is missing"},
        {"Experience renamed", change("Experience", "Experiencx"),
         "Tesk.Save.PlayerData.Experience is missing"},
        {"gold's sign flipped", change(plus, minus),
         "Tesk.Save.PlayerData.Gold holds mantissa -1.4999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto aside = std::filesystem::path(file.string() + ".damaged");
        std::filesystem::remove(aside);
        Put(file, c.File);
        log.Errors.clear();
        auto store = Start();
        ASSERT_FALSE(log.Errors.empty());
        EXPECT_NE(log.Errors[0].find("_playerData: False\n"), std::string::npos) << log.Errors[0];
        EXPECT_NE(log.Errors[0].find(c.Error), std::string::npos) << log.Errors[0];
        EXPECT_NE(log.Errors[0].find("_gameData: True\n"), std::string::npos);  // the others load

        store->Save();  // nothing changed: the file stays as it is
        EXPECT_EQ(Bytes(file), c.File);
        store->PlayerData().ChangeExp(1);
        store->Save();
        EXPECT_EQ(Bytes(aside), c.File);
        EXPECT_EQ(FileManager::Load<PlayerData>(SaveGame::PlayerDataKey).Value()->Experience, 1);
    }
}

// A record that was a symbolic link was read through and then replaced by a regular file.
// Now it is damage, never followed: the link itself is kept aside, whatever it leads to.
TEST_F(SaveGameTest, ARecordThatIsASymbolicLinkIsKeptAsideNeverFollowed) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(300);
        store->Save();
    }
    const auto player = FileManager::PathFor(SaveGame::PlayerDataKey);
    const auto game = FileManager::PathFor(SaveGame::GameDataKey);
    const auto elsewhere = dir.Path / "elsewhere.dat";
    std::filesystem::rename(player, elsewhere);
    std::filesystem::create_symlink(elsewhere, player);
    std::filesystem::remove(game);
    std::filesystem::create_symlink(dir.Path / "nowhere.dat", game);
    const std::vector<uint8_t> target = Bytes(elsewhere);

    auto store = Start();
    EXPECT_EQ(store->PlayerData().Level, 1);  // not read through the link
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_NE(log.Errors[0].find("_playerData: False\n_gameData: False\n"), std::string::npos)
        << log.Errors[0];
    EXPECT_NE(log.Errors[0].find(player.string() + " is a symbolic link"), std::string::npos)
        << log.Errors[0];

    store->PlayerData().ChangeExp(1);
    store->GameData().Dirty = true;
    log.Warnings.clear();
    store->Save();
    for (const auto& link : {player, game}) {
        const auto aside = std::filesystem::path(link.string() + ".damaged");
        EXPECT_TRUE(std::filesystem::is_symlink(aside)) << aside;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(link)));
    }
    EXPECT_EQ(std::filesystem::read_symlink(player.string() + ".damaged"), elsewhere);
    EXPECT_EQ(Bytes(elsewhere), target);  // never written through
    EXPECT_EQ(log.Warnings.size(), 2u);   // one line for each link kept aside

    // Without preferences, a lone dangling link still means this is no first start.
    for (const auto& entry : std::filesystem::directory_iterator(FileManager::DataPath())) {
        std::filesystem::remove(entry.path());
    }
    std::filesystem::create_symlink(dir.Path / "nowhere.dat", player);
    prefs.DeleteAll();
    auto again = Start();
    again->Save();
    EXPECT_TRUE(std::filesystem::is_symlink(player));
    again->PlayerData().ChangeExp(1);
    again->Save();
    EXPECT_TRUE(std::filesystem::is_symlink(player.string() + ".damaged"));
}

TEST_F(SaveGameTest, ThePlayerFileIsWrittenOnRequestAlone) {
    auto store = Start();
    store->SavePlayer();
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_TRUE(store->PlayerData().Dirty);
}

// An I/O error on the first read of the player file once rebuilt the record from defaults,
// and the next save wrote those defaults over the intact file (experience 7 became 0).
TEST_F(SaveGameTest, AnUnreadableFileIsRetriedThenKeptAsideNeverOverwritten) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(7);
        store->Save();
    }
    AtomicFile::FailReadsForTesting(std::string(SaveGame::PlayerDataKey), 1, EIO);
    EXPECT_EQ(Start()->PlayerData().Experience, 7);  // a transient error is read through

    for (int copy = 1; copy <= 2; ++copy) {
        AtomicFile::FailReadsForTesting(std::string(SaveGame::PlayerDataKey), 2, EIO);
        auto store = Start();
        EXPECT_EQ(store->PlayerData().Experience, 0);  // repaired in memory
        const int64_t onDisk = copy == 1 ? 7 : 1;
        store->Save();  // nothing changed: the file stays
        EXPECT_EQ(FileManager::Load<PlayerData>(SaveGame::PlayerDataKey).Value()->Experience,
                  onDisk);
        store->PlayerData().ChangeExp(1);
        store->Save();
        const std::string aside = copy == 1 ? ".damaged" : ".damaged.2";
        auto kept = AtomicFile::ReadIfExists(
            FileManager::PathFor(SaveGame::PlayerDataKey).string() + aside);
        ASSERT_TRUE(kept && kept.Value()) << aside;
        PlayerData record;
        std::string error;
        ASSERT_TRUE(RecordCodec::Decode(*kept.Value(), record, error)) << error;
        EXPECT_EQ(record.Experience, onDisk);
    }
}

// Odd entries named like records once hung the start (a FIFO) or threw out of it (a link
// loop); each is now damage of its own record only, set aside when the record is saved.
TEST_F(SaveGameTest, OddFilesNamedLikeRecordsAreDamageOfThatRecordOnly) {
    {
        auto store = Start();
        store->PlayerData().ChangeExp(300);
        store->Save();
    }
    const auto fifo = FileManager::PathFor(SaveGame::GameDataKey);
    const auto loop = FileManager::PathFor(SaveGame::DiceDataKey);
    std::filesystem::remove(fifo);
    std::filesystem::remove(loop);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink(loop, loop);

    auto store = Start();
    EXPECT_GT(store->PlayerData().Level, 1);
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_NE(log.Errors[0].find("_gameData: False\n_minigameData: True\n_diceData: False\n"),
              std::string::npos)
        << log.Errors[0];
    EXPECT_NE(log.Errors[0].find("is not a regular file"), std::string::npos) << log.Errors[0];

    store->GameData().Dirty = store->DiceData().Dirty = true;
    log.Errors.clear();
    store->Save();
    EXPECT_TRUE(log.Errors.empty()) << log.Errors[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(fifo));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo.string() + ".damaged"));
    EXPECT_TRUE(std::filesystem::is_symlink(loop.string() + ".damaged"));
    log.Errors.clear();
    Start();
    EXPECT_TRUE(log.Errors.empty());
}

TEST_F(SaveGameTest, TempFilesLeftByACrashAreRemovedAtStart) {
    Start()->Save();
    const auto temp = AtomicFile::TempFor(FileManager::PathFor(SaveGame::StatsDataKey));
    std::ofstream(temp) << "half a record";
    Start();
    EXPECT_FALSE(std::filesystem::exists(temp));
    ASSERT_EQ(log.Warnings.size(), 1u);
}

TEST_F(SaveGameTest, AnUnusableDataFolderIsReportedNotThrown) {
    std::ofstream(FileManager::DataPath()) << "a file where the folder belongs";
    prefs.SetInt("FirstTime", 1);
    auto store = Start();
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_NE(log.Errors[0].find("Not a directory"), std::string::npos) << log.Errors[0];
    store->PlayerData().ChangeExp(1);
    log.Errors.clear();
    store->Save();
    ASSERT_FALSE(log.Errors.empty());
    EXPECT_NE(log.Errors[0].find("it is not a folder"), std::string::npos) << log.Errors[0];
    EXPECT_TRUE(store->PlayerData().Dirty);
    // A folder that refused one save refuses the next: reported once until one gets through.
    log.Errors.clear();
    store->PlayerData().ChangeExp(1);
    store->Save();
    EXPECT_TRUE(log.Errors.empty()) << log.Errors[0];
    EXPECT_TRUE(store->SavesFailing());
    std::filesystem::remove(FileManager::DataPath());
    store->Save();
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_FALSE(store->PlayerData().Dirty);
    std::filesystem::remove_all(FileManager::DataPath());
    std::ofstream(FileManager::DataPath()) << "a file again";
    store->PlayerData().ChangeExp(1);
    store->Save();
    EXPECT_FALSE(log.Errors.empty()) << "a new run of failures is reported again";
}

TEST_F(SaveGameTest, SavesKnownToFailAreNotReported) {
    std::ofstream(FileManager::DataPath()) << "a file where the folder belongs";
    auto store = Start();
    store->AssumeSavesFailing();
    log.Errors.clear();
    store->PlayerData().ChangeExp(1);
    store->Save();
    EXPECT_TRUE(log.Errors.empty()) << log.Errors[0];
    EXPECT_TRUE(store->PlayerData().Dirty);
}

TEST_F(SaveGameTest, AnOutcomeGoesToTheGamesWriterAtOnceAndWaitsInAToolsStore) {
    auto store = Start();
    store->Save();
    store->PlayerData().ChangeGold(InfNumber(250.0), Analytics::ItemTypes::EndGame);
    store->SaveOutcome();
    EXPECT_TRUE(store->PlayerData().Dirty) << "a store without a writer keeps it for its save";
    store->UseWriterThread();
    store->SaveOutcome();
    EXPECT_FALSE(AnyDirty(*store));
    store->FinishWrites();
    EXPECT_EQ(FileManager::Load<PlayerData>(SaveGame::PlayerDataKey).Value()->Gold.ToString(),
              store->PlayerData().Gold.ToString());
}

TEST_F(SaveGameTest, TheWriterThreadSavesInTheBackgroundAndReportsFailuresBack) {
    auto store = Start();
    store->UseWriterThread();
    store->PlayerData().ChangeExp(3);
    store->Save();
    EXPECT_FALSE(AnyDirty(*store));  // handed over: the frame is done with it
    store->FinishWrites();
    EXPECT_EQ(FileCount(), 6u);
    EXPECT_EQ(FileManager::Load<PlayerData>(SaveGame::PlayerDataKey).Value()->Experience, 3);

    AtomicFile::FailWritesAfterForTesting(5);
    store->StatsData().OnGameStarted(PlayMode::Solo);
    store->Save();
    store->FinishWrites();
    AtomicFile::FailWritesAfterForTesting(std::nullopt);
    ASSERT_EQ(log.Errors.size(), 2u);
    EXPECT_TRUE(log.Errors[0].starts_with("Save\n_settingsData: True\n")) << log.Errors[0];
    EXPECT_NE(log.Errors[0].find("srved45.dat.tmp: write interrupted"), std::string::npos);
    EXPECT_EQ(log.Errors[1], "FixSaveGame");
    EXPECT_TRUE(store->StatsData().Dirty);  // the next save tries again
    EXPECT_FALSE(store->PlayerData().Dirty);
    EXPECT_TRUE(store->SavesFailing());  // for the app to tell the player
    // A player record written alone waits for the next save the same way.
    AtomicFile::FailWritesAfterForTesting(5);
    store->SavePlayer();
    store->FinishWrites();
    AtomicFile::FailWritesAfterForTesting(std::nullopt);
    EXPECT_TRUE(store->PlayerData().Dirty);
    EXPECT_TRUE(store->SavesFailing());

    store->Save();  // room again: what waited is written
    store->FinishWrites();
    EXPECT_FALSE(store->SavesFailing());
    EXPECT_FALSE(AnyDirty(*store));

    // Saves handed over just before the end reach the disk: the store waits for them.
    store->PlayerData().ChangeExp(4);
    store->Save();
    store.reset();
    EXPECT_EQ(FileManager::Load<PlayerData>(SaveGame::PlayerDataKey).Value()->Experience, 7);
    EXPECT_EQ(
        FileManager::Load<StatsData>(SaveGame::StatsDataKey).Value()->SoloGameStats.GamesPlayed, 1);
}

// Loading, saving, the repair, the scripts and the tool all go over the one record list: its
// order is the files' load order, its keys name the players' files, and its names are the
// classes' own.
TEST_F(SaveGameTest, TheRecordListVisitsEachRecordOfTheStoreInLoadOrder) {
    auto store = Start();
    std::vector<std::string_view> keys;
    ForEachRecord(*store, [&](const auto& entry, auto& record) {
        using T = std::remove_cvref_t<decltype(record)>;
        keys.push_back(entry.Key);
        EXPECT_EQ(&record, &store->Get<T>()) << entry.Name;
        EXPECT_EQ("Tesk.Save." + std::string(entry.Name), RecordFields<T>::ClassName);
    });
    EXPECT_EQ(keys, (std::vector<std::string_view>{"hudo9y6", "jkdyrCs", "as324ok", "ktroTR5",
                                                   "yf45VGl", "srved45"}));
    EXPECT_TRUE(std::ranges::equal(keys, SaveGame::Keys));
    EXPECT_EQ(&store->DiceData(), &store->Get<DiceData>());
    EXPECT_EQ(IndexOf<DiceData>(), 4u);
}

// Scripts set a player up through these: every plain member type, the events a screen
// follows, and a clear message for what cannot be set.
TEST_F(SaveGameTest, ARecordMemberIsSetAndReadAsText) {
    auto store = Start();
    store->PlayerData().Dirty = false;
    int goldEvents = 0;
    Connection gold = PlayerData::GoldChanged().Connect([&] { ++goldEvents; });
    struct Case {
        const char* Record;
        const char* Member;
        const char* Value;
        const char* ReadBack;
    };
    for (const Case& c :
         {Case{"PlayerData", "Gold", "1500", "1.5K"}, Case{"PlayerData", "Level", "7", "7"},
          Case{"PlayerData", "TutorialCompleted", "true", "true"},
          Case{"PlayerData", "PlayerName", "Ayşe ı", "Ayşe ı"},
          Case{"GameData", "PlayModeType", "1", "Multi"},
          Case{"SettingsData", "IsMusicOn", "false", "false"},
          Case{"PlayerData", "LastHourlyTime", "1767225600.5", "1767225600.5"}}) {
        EXPECT_EQ(SetRecordField(*store, c.Record, c.Member, c.Value), "") << c.Member;
        const Expected<std::string> text = RecordFieldText(*store, c.Record, c.Member);
        ASSERT_TRUE(text) << text.Error();
        EXPECT_EQ(text.Value(), c.ReadBack) << c.Member;
    }
    EXPECT_EQ(goldEvents, 1);
    EXPECT_TRUE(store->PlayerData().Dirty);
    EXPECT_TRUE(store->SettingsData().Dirty);

    EXPECT_EQ(SetRecordField(*store, "PlayerData", "Level", "seven"),
              "'seven' is not a number for Level");
    EXPECT_EQ(SetRecordField(*store, "PlayerData", "Gold", "-5"),
              "'-5' is not a non-negative number for Gold");
    EXPECT_EQ(SetRecordField(*store, "PlayerData", "Nope", "1"), "PlayerData has no member Nope");
    EXPECT_EQ(SetRecordField(*store, "StatsData", "SoloGameStats", "1"),
              "SoloGameStats is not a plain value and cannot be set");
    EXPECT_FALSE(RecordFieldText(*store, "Player", "Gold"));
    EXPECT_EQ(store->PlayerData().Level, 7);

    // What the next start would refuse to load is refused now, and changes nothing.
    store->PlayerData().Dirty = store->GameData().Dirty = false;
    const struct {
        const char* Record;
        const char* Member;
        const char* Value;
        const char* Error;
    } refused[] = {
        {"PlayerData", "Level", "0", "'0' cannot be kept in PlayerData.Level: "},
        {"PlayerData", "Level", "3000000000", "'3000000000' is not in range for Level"},
        {"PlayerData", "PlayerName", "\xC3(", "PlayerData.PlayerName: string is not valid UTF-8"},
        {"GameData", "PlayModeType", "3", "PlayModeType holds 3, which is out of range"},
        {"GameData", "Reward", "inf", "'inf' is not a number for Reward"},
        {"GameData", "Reward", "1e39", "'1e39' is not in range for Reward"},
        {"MinigameData", "LastSpinTime", "nan", "'nan' is not a number for LastSpinTime"},
    };
    for (const auto& c : refused) {
        const std::string error = SetRecordField(*store, c.Record, c.Member, c.Value);
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Member << ": " << error;
        EXPECT_EQ(CheckRecordField(c.Record, c.Member, c.Value), error);
    }
    EXPECT_EQ(store->PlayerData().Level, 7);
    EXPECT_EQ(store->PlayerData().PlayerName, "Ayşe ı");
    EXPECT_EQ(store->GameData().PlayModeType, PlayMode::Multi);
    EXPECT_FALSE(store->PlayerData().Dirty || store->GameData().Dirty);
}

}  // namespace
}  // namespace Tesk::Save
