#include "app/shell/CloudController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/save/DataConverter.h"
#include "core/save/FileManager.h"
#include "engine/Engine.h"
#include "services/MainThreadAnswer.h"
#include "services/cloud/GamesService.h"
#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

/// A games service whose account's one saved game is kept in memory; it answers through the
/// main-thread queue, as a real one does.
class FakeGames final : public Cloud::IGamesService {
public:
    explicit FakeGames(Engine::MainThreadQueue& mainThread) : _mainThread(mainThread) {}

    void SignIn(std::function<void(bool)> done) override {
        ++SignIns;
        _signedIn = Accepts;
        AnswerOnMainThread(_mainThread, std::move(done), Accepts);
    }
    void SignOut() override { _signedIn = false; }
    bool IsSignedIn() const override { return _signedIn; }
    std::string UserId() const override { return _signedIn ? "ana@cloud" : ""; }
    std::string UserName() const override { return _signedIn ? "Ana" : ""; }

    void OpenSavedGame(const std::string& name,
                       std::function<void(Expected<Cloud::SavedGame>)> done) override {
        Opened.push_back(name);
        AnswerOnMainThread(_mainThread, std::move(done),
                           Expected<Cloud::SavedGame>(Cloud::SavedGame{name, Played}));
    }
    void ReadSavedGame(const Cloud::SavedGame&,
                       std::function<void(Expected<std::vector<uint8_t>>)> done) override {
        AnswerOnMainThread(_mainThread, std::move(done),
                           ReadFails ? Expected<std::vector<uint8_t>>::Fail("read failed")
                                     : Expected<std::vector<uint8_t>>(Bytes));
    }
    void CommitSavedGame(const Cloud::SavedGame&, std::vector<uint8_t> bytes, double played,
                         std::function<void(Expected<void>)> done) override {
        Bytes = std::move(bytes);
        Played = played;
        ++Commits;
        AnswerOnMainThread(_mainThread, std::move(done), Expected<void>::Ok());
    }

    bool Accepts = true;
    bool ReadFails = false;
    std::vector<uint8_t> Bytes;
    double Played = 0;
    int SignIns = 0;
    int Commits = 0;
    std::vector<std::string> Opened;

private:
    Engine::MainThreadQueue& _mainThread;
    bool _signedIn = false;
};

std::vector<uint8_t> CopyOf(const Save::CloudData& copy) {
    return *Save::DataConverter::ObjectToByteArray(&copy).Value();
}

/// Another device's progress as its cloud copy.
Save::CloudData OtherDevice() {
    Save::CloudData copy;
    copy.PlayerData.Gold = InfNumber(2.5e6);
    copy.PlayerData.PlayerName = "Old phone";
    copy.PlayerData.TutorialCompleted = true;
    copy.MinigameData.Spin = 0;

    copy.StatsData.SoloGameStats.GamesPlayed = 12;
    return copy;
}

class CloudControllerTest : public ::testing::Test {
protected:
    CloudControllerTest() {
        Save::FileManager::SetPersistentDataPath(Dir.Path);
        Ctx.Context.Games = &Games;
        Ctx.ReportTo(Analytics, &Store.Store());
    }

    // The controller borrows the context, which goes before the world does.
    ~CloudControllerTest() override {
        if (_cloud != nullptr) {
            _cloud->GetGameObject().Destroy();
            H.Step();
        }
    }

    CloudController& Start() {
        _cloud = &H.GetWorld()
                      .CreateObject("CloudController")
                      .AddComponent<CloudController>(Ctx.Context);
        H.Step();
        return *_cloud;
    }
    /// Lets every answer queued by now (and those they queue) arrive.
    void Settle() {
        for (int i = 0; i < 5; ++i) {
            H.Step();
        }
    }
    Save::PlayerData PlayerOnDisk() {
        return *Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey).Value();
    }
    std::vector<std::string> CloudLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : Analytics.Lines) {
            if (line.find("loud") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    Testing::TempDir Dir;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::LiveStore Store;
    FakeGames Games{*H.GetEngine().GetMainThreadQueue()};
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    Testing::RecordingAnalytics Analytics;
    CloudController* _cloud = nullptr;
};

TEST_F(CloudControllerTest,
       FirstSignInToAnEmptyAccountKeepsTheRecordsAndTheNextSaveCreatesTheCopy) {
    Store.Store().PlayerData().ChangeGold(InfNumber(700.0), Analytics::ItemTypes::None);
    CloudController& cloud = Start();
    cloud.OnSignIn();
    Settle();
    EXPECT_TRUE(Store.Store().PlayerData().SignedIn);
    EXPECT_EQ(Store.Store().PlayerData().PlayerName, "Name") << "nothing to take from the cloud";
    EXPECT_EQ(Store.Store().PlayerData().Gold, InfNumber(5700.0));
    // The load wrote the player file at once, with the sign-in in it.
    EXPECT_TRUE(PlayerOnDisk().SignedIn);
    EXPECT_EQ(Games.Commits, 0);

    cloud.OnCloudSave();
    Settle();
    ASSERT_EQ(Games.Commits, 1);
    const auto copy = Save::DataConverter::ByteArrayToObject<Save::CloudData>(
        std::span<const uint8_t>(Games.Bytes));
    ASSERT_TRUE(copy && copy.Value()) << (copy ? "none" : copy.Error());
    EXPECT_EQ(copy.Value()->PlayerData.Gold, InfNumber(5700.0));
    EXPECT_EQ(Games.Opened, (std::vector<std::string>{"user_cloud", "user_cloud"}));
    EXPECT_EQ(CloudLines(),
              (std::vector<std::string>{"custom cloud_sign_in", "design CloudSignIn -1",
                                        "custom cloud_load", "design Cloud_Load -1",
                                        "custom cloud_save", "design Cloud_Save -1"}));
}

TEST_F(CloudControllerTest, SignInOnANewDeviceTakesTheFourRecordsAndKeepsSettingsAndSetUp) {
    Games.Bytes = CopyOf(OtherDevice());
    Games.Played = 3600;
    Store.Store().SettingsData().IsMusicOn = false;
    Store.Store().GameData().Bet = InfNumber(300.0);
    int statsRedrawn = 0;
    int goldRedrawn = 0;
    CloudController& cloud = Start();
    Connection stats = cloud.UpdateStats.Connect([&statsRedrawn] { ++statsRedrawn; });
    Connection gold = Save::PlayerData::GoldChanged().Connect([&goldRedrawn] { ++goldRedrawn; });
    cloud.OnSignIn();
    Settle();

    Save::SaveGame& store = Store.Store();
    EXPECT_EQ(store.PlayerData().Gold, InfNumber(2.5e6));
    EXPECT_EQ(store.PlayerData().PlayerName, "Ana") << "renamed after the account";
    EXPECT_EQ(store.PlayerData().UserID, "ana@cloud");
    EXPECT_EQ(store.StatsData().SoloGameStats.GamesPlayed, 12);
    EXPECT_FALSE(store.SettingsData().IsMusicOn) << "the settings stay this device's";
    EXPECT_EQ(store.GameData().Bet, InfNumber(300.0)) << "and so does the match set-up";
    EXPECT_TRUE(store.MiniGameData().Dirty && store.DiceData().Dirty && store.StatsData().Dirty);
    EXPECT_EQ(PlayerOnDisk().Gold, InfNumber(2.5e6)) << "the player file is written at once";
    EXPECT_EQ(statsRedrawn, 1);
    EXPECT_GE(goldRedrawn, 1);
    EXPECT_NEAR(cloud.PlayedSeconds(), 3600.0, 1.0) << "the progress's play time came along";

    store.Save();
    EXPECT_EQ(Save::FileManager::Load<Save::StatsData>(Save::SaveGame::StatsDataKey)
                  .Value()
                  ->SoloGameStats.GamesPlayed,
              12);
    EXPECT_EQ(
        Save::FileManager::Load<Save::MinigameData>(Save::SaveGame::MiniGameDataKey).Value()->Spin,
        0);
}

TEST_F(CloudControllerTest, UnreadableCopiesLeaveTheRecordsAsTheyAre) {
    std::vector<uint8_t> truncated = CopyOf(OtherDevice());
    truncated.resize(truncated.size() / 2);
    Save::PlayerData bare;
    const std::vector<std::vector<uint8_t>> cases = {
        {0x00, 0x01, 0x02},
        truncated,
        *Save::DataConverter::ObjectToByteArray(&bare).Value(),  // a record of another type
    };
    for (const std::vector<uint8_t>& bytes : cases) {
        Games.Bytes = bytes;
        Save::CloudData local;
        CloudController cloud(Ctx.Context);
        cloud.LoadUser(bytes, 99999);
        EXPECT_EQ(Store.Store().PlayerData().Gold, local.PlayerData.Gold);
        EXPECT_EQ(Store.Store().PlayerData().PlayerName, "Name");
        EXPECT_FALSE(Store.Store().StatsData().Dirty);
    }
}

TEST_F(CloudControllerTest, ButtonsFollowTheSignInAndAFailedOneOnlyHidesTheMenusSignIn) {
    Engine::GameObject& menuIn = H.GetWorld().CreateObject("MenuIn");
    Engine::GameObject& menuOut = H.GetWorld().CreateObject("MenuOut");
    Engine::GameObject& profileIn = H.GetWorld().CreateObject("ProfileIn");
    Engine::GameObject& profileOut = H.GetWorld().CreateObject("ProfileOut");
    CloudController& cloud = Start();
    cloud.SetMenuButtons({&menuIn, &menuOut});
    cloud.SetProfileButtons({&profileIn, &profileOut});
    auto shown = [&] {
        return std::vector<bool>{menuIn.ActiveSelf(), menuOut.ActiveSelf(), profileIn.ActiveSelf(),
                                 profileOut.ActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));

    Games.Accepts = false;
    cloud.OnSignIn();
    Settle();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(Store.Store().PlayerData().SignedIn);
    EXPECT_EQ(CloudLines(),
              (std::vector<std::string>{"custom cloud_sign_in", "design CloudSignIn -1"}))
        << "the sign-in is reported whatever its answer, and nothing is loaded";

    Games.Accepts = true;
    cloud.OnSignIn();
    Settle();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));

    Store.Store().PlayerData().Dirty = false;
    cloud.OnSignOut();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Store.Store().PlayerData().SignedIn);
    EXPECT_FALSE(Store.Store().PlayerData().Dirty) << "signing out alone writes nothing";
    cloud.OnCloudSave();
    Settle();
    EXPECT_EQ(Games.Commits, 0) << "no save once signed out";
}

TEST_F(CloudControllerTest, APlayerWhoWasSignedInIsSignedInAtStart) {
    Store.Store().PlayerData().SignedIn = true;
    Start();
    Settle();
    EXPECT_EQ(Games.SignIns, 1);
    EXPECT_EQ(Games.Opened, (std::vector<std::string>{"user_cloud"}));
}

TEST_F(CloudControllerTest, AFailedReadRecordsTheAccountAndWritesThePlayer) {
    Games.ReadFails = true;
    CloudController& cloud = Start();
    cloud.OnSignIn();
    Settle();
    EXPECT_EQ(Store.Store().PlayerData().UserID, "ana@cloud");
    EXPECT_EQ(Store.Store().PlayerData().PlayerName, "Name");
    EXPECT_EQ(PlayerOnDisk().UserID, "ana@cloud");
}

TEST_F(CloudControllerTest, ThisDevicesLongerPlayedProgressOfTheSameAccountIsKept) {
    // This device saved to the account, then played on while its saves did not get through.
    Store.Store().Preferences().SetString(CloudController::kSyncedAccountKey, "ana@cloud");
    Store.Store().Preferences().SetString(CloudController::kPlayedSecondsKey, "5000");
    Games.Bytes = CopyOf(OtherDevice());
    Games.Played = 4000;
    CloudController& cloud = Start();
    cloud.OnSignIn();
    Settle();
    EXPECT_EQ(Store.Store().PlayerData().Gold, InfNumber(5000.0));
    EXPECT_GE(cloud.PlayedSeconds(), 5000.0);

    // Another account's copy is taken whatever its play time.
    Store.Store().Preferences().SetString(CloudController::kSyncedAccountKey, "bo@cloud");
    cloud.OnCloudLoad();
    Settle();
    EXPECT_EQ(Store.Store().PlayerData().Gold, InfNumber(2.5e6));
}

}  // namespace
}  // namespace Tesk::App
