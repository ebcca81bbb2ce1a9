// The cloud copy end to end: the controller over the desktop's games service and a real
// WebDAV server, each device with its own data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/CloudController.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/save/DataConverter.h"
#include "core/save/FileManager.h"
#include "engine/Engine.h"
#include "services/cloud/SecretStore.h"
#include "services/cloud/WebDavGamesService.h"
#include "support/TempDir.h"
#include "support/WebDavServer.h"

namespace Tesk::App {
namespace {

using namespace std::chrono_literals;

/// One device: a data folder, its records, the games service and the cloud controller.
class Device {
public:
    Device(const std::filesystem::path& folder, const Tesk::Test::WebDavServer& server)
        : _folder(folder), _server(server) {
        Use();
        Games.emplace(*H.GetEngine().GetMainThreadQueue(), Store.Store().Preferences(),
                      std::make_unique<Cloud::FileSecretStore>(folder / "cloud-account"),
                      Cloud::WebDavGamesService::Options{});
        Ctx.Context.Games = &*Games;
    }
    ~Device() {
        if (Cloud != nullptr) {
            Cloud->GetGameObject().Destroy();
            H.Step();
        }
    }

    /// Records are files under a process-wide folder: this device's, from now on.
    void Use() { Save::FileManager::SetPersistentDataPath(_folder); }

    void Start() {
        Cloud = &H.GetWorld()
                     .CreateObject("CloudController")
                     .AddComponent<CloudController>(Ctx.Context);
        H.Step();
    }
    /// Signs in from the form, as the player does, and waits for the load.
    bool SignIn(const std::string& password = "s3cret") {
        Games->UseAccount({_server.Url(), "ana", password});
        std::optional<bool> answer;
        Connection answered = Cloud->SignInAnswered.Connect([&answer](bool ok) { answer = ok; });
        Cloud->OnSignIn();
        Until([&answer] { return answer.has_value(); });
        Settle();  // the load that follows
        return answer.value_or(false);
    }
    void SaveToCloud() {
        Cloud->OnCloudSave();
        Until([this] { return Cloud->SavesInFlight() == 0; });
    }
    template <class F>
    void Until(F done) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            H.Step();
            std::this_thread::sleep_for(1ms);
        }
    }
    /// Frames for a while: every answer of what was asked has come.
    void Settle() {
        const auto until = std::chrono::steady_clock::now() + 300ms;
        while (std::chrono::steady_clock::now() < until) {
            H.Step();
            std::this_thread::sleep_for(1ms);
        }
    }

    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::LiveStore Store;
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    std::optional<Cloud::WebDavGamesService> Games;
    CloudController* Cloud = nullptr;

private:
    std::filesystem::path _folder;
    const Tesk::Test::WebDavServer& _server;
};

class WebDavCloud : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Tesk::Test::WebDavServer::Available()) {
            GTEST_SKIP() << "lighttpd with mod_webdav is not installed (scripts/deps.sh)";
        }
        Server.emplace();
        ASSERT_TRUE(Server->Running());
    }

    Testing::TempDir PhoneA;
    Testing::TempDir PhoneB;
    std::optional<Tesk::Test::WebDavServer> Server;
};

TEST_F(WebDavCloud, ASignInOnANewDeviceTakesTheAccountsProgressAndKeepsItsOwnSettings) {
    {
        Device a(PhoneA.Path, *Server);
        a.Store.Store().PlayerData().ChangeGold(InfNumber(120000.0), Analytics::ItemTypes::None);
        a.Store.Store().StatsData().MultiplayerGameStats.GameWin = 7;
        a.Store.Store().MiniGameData().Spin = 0;
        a.Start();
        ASSERT_TRUE(a.SignIn());
        EXPECT_EQ(a.Store.Store().PlayerData().PlayerName, "Name") << "an empty account";
        a.SaveToCloud();
        ASSERT_TRUE(std::filesystem::exists(Server->Root() / "Yatzy" / "user_cloud"));
    }

    Device b(PhoneB.Path, *Server);
    Save::SaveGame& store = b.Store.Store();
    store.SettingsData().IsMusicOn = false;
    store.GameData().Bet = InfNumber(300.0);
    b.Start();
    ASSERT_TRUE(b.SignIn());
    EXPECT_EQ(store.PlayerData().Gold, InfNumber(125000.0));
    EXPECT_EQ(store.PlayerData().PlayerName, "ana");
    EXPECT_EQ(store.StatsData().MultiplayerGameStats.GameWin, 7);
    EXPECT_FALSE(store.SettingsData().IsMusicOn);
    EXPECT_EQ(store.GameData().Bet, InfNumber(300.0));

    store.Save();
    auto onDisk = [](auto key, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return *Save::FileManager::Load<T>(key).Value();
    };
    EXPECT_EQ(onDisk(Save::SaveGame::PlayerDataKey, (Save::PlayerData*)nullptr).Gold,
              InfNumber(125000.0));
    EXPECT_TRUE(onDisk(Save::SaveGame::PlayerDataKey, (Save::PlayerData*)nullptr).SignedIn);
    EXPECT_EQ(onDisk(Save::SaveGame::StatsDataKey, (Save::StatsData*)nullptr)
                  .MultiplayerGameStats.GameWin,
              7);
    EXPECT_EQ(onDisk(Save::SaveGame::MiniGameDataKey, (Save::MinigameData*)nullptr).Spin, 0);
    EXPECT_EQ(onDisk(Save::SaveGame::DiceDataKey, (Save::DiceData*)nullptr).DiceInUse,
              store.DiceData().DiceInUse);
}

TEST_F(WebDavCloud, ACorruptOrHostileCopyOnTheServerLeavesTheRecordsAsTheyAre) {
    Save::PlayerData lone;
    const std::vector<std::vector<uint8_t>> copies = {
        {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
        *Save::DataConverter::ObjectToByteArray(&lone).Value(),  // a player record alone
        // A stream header, then a library whose name claims two gigabytes.
        {0x00, 1, 0, 0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,   0,
         0,    0, 0, 0x0C, 2, 0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0x07},
    };
    std::filesystem::create_directories(Server->Root() / "Yatzy");
    for (const std::vector<uint8_t>& bytes : copies) {
        std::ofstream(Server->Root() / "Yatzy" / "user_cloud", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        Device device(PhoneA.Path, *Server);
        device.Store.Store().PlayerData().ChangeGold(InfNumber(1000.0), Analytics::ItemTypes::None);
        device.Start();
        ASSERT_TRUE(device.SignIn());
        EXPECT_EQ(device.Store.Store().PlayerData().Gold, InfNumber(6000.0));
        EXPECT_EQ(device.Store.Store().PlayerData().PlayerName, "Name");
        EXPECT_FALSE(device.Store.Store().StatsData().Dirty);
    }
}

TEST_F(WebDavCloud, AWrongPasswordLeavesThePlayerSignedOut) {
    Device device(PhoneA.Path, *Server);
    device.Start();
    EXPECT_FALSE(device.SignIn("wrong"));
    EXPECT_FALSE(device.Store.Store().PlayerData().SignedIn);
    EXPECT_TRUE(device.Games->NeedsAccount()) << "the form asks again";
}

}  // namespace
}  // namespace Tesk::App
