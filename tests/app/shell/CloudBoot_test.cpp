// The cloud copy in the booted game: the automatic sign-in at start with the kept password, no
// save on the start-up pass, a save on every later pass through the splash scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/AppContext.h"
#include "app/shell/CloudController.h"
#include "app/shell/SaveGameHolder.h"
#include "app/shell/SceneRouter.h"
#include "app/support/AppTesting.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "services/cloud/GamesService.h"
#include "services/cloud/SecretStore.h"
#include "services/cloud/WebDavGamesService.h"
#include "support/TempDir.h"
#include "support/WebDavServer.h"

namespace Tesk::App {
namespace {

using namespace std::chrono_literals;

class CloudBoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Tesk::Test::WebDavServer::Available()) {
            GTEST_SKIP() << "lighttpd with mod_webdav is not installed (scripts/deps.sh)";
        }
        // No keyring in a test: the kept password is the data folder's file.
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            _bus = bus;
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        Server.emplace();
        ASSERT_TRUE(Server->Running());
        Testing::WriteManifest(Dir.Path / "sounds", 3, 4, 4, 3);
    }
    void TearDown() override {
        Harness.reset();
        if (_bus) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", _bus->c_str(), 1);
        }
    }

    AppContext& Boot() {
        Harness.reset();
        Harness.emplace(Testing::PhoneWith(4096));
        return App::Boot(Harness->GetEngine(),
                         {Data(), YATZY_SOURCE_ASSETS_DIR, Dir.Path / "sounds"});
    }
    std::filesystem::path Data() const { return Dir.Path / "data"; }
    Save::SaveGame& Store() { return *SaveGameHolder::Instance()->Store(); }
    /// Steps frames in real time until `done` or eight seconds.
    template <class F>
    bool Until(F done) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Harness->Step();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    std::filesystem::path CopyOnServer() const { return Server->Root() / "Yatzy" / "user_cloud"; }

    Testing::TempDir Dir;
    std::optional<Tesk::Test::WebDavServer> Server;
    std::optional<Engine::Harness> Harness;

private:
    std::optional<std::string> _bus;
};

TEST_F(CloudBoot, APlayerWhoWasSignedInIsSignedInAtStartAndLaterScenePassesSaveTheCopy) {
    {
        // A last run that signed in: the records say so, the account and its password are kept.
        Boot();
        Store().PlayerData().SignedIn = true;
        Store().PlayerData().CompleteTutorial();
        Store().PlayerData().ChangeGold(InfNumber(40000.0), Analytics::ItemTypes::None);
        Store().Save();
        Store().FinishWrites();
        Store().Preferences().SetString(Cloud::WebDavGamesService::kServerKey, Server->Url());
        Store().Preferences().SetString(Cloud::WebDavGamesService::kUserKey, "ana");
        Store().Preferences().Save();
        ASSERT_TRUE(
            Cloud::FileSecretStore(Data() / "cloud-account").Store(Server->Url(), "ana", "s3cret"));
    }
    AppContext& context = Boot();
    ASSERT_NE(context.Games, nullptr);
    ASSERT_TRUE(Until([&context] { return context.Games->IsSignedIn(); }))
        << context.Games->LastSignInError();
    ASSERT_TRUE(Until([this] { return Harness->GetWorld().ActiveScene().Name() == "1_Menu"; }));
    // Whatever the start-up pass was to send would have arrived by now.
    const auto settled = std::chrono::steady_clock::now() + 300ms;
    Until([settled] { return std::chrono::steady_clock::now() > settled; });
    EXPECT_FALSE(std::filesystem::exists(CopyOnServer())) << "nothing goes up before a later pass";

    context.Router->Load(SceneId::Menu);
    ASSERT_TRUE(Until([this] { return std::filesystem::exists(CopyOnServer()); }));
    ASSERT_TRUE(Until([] { return CloudController::Instance()->SavesInFlight() == 0; }));
    EXPECT_GT(std::filesystem::file_size(CopyOnServer()), 100u);
}

}  // namespace
}  // namespace Tesk::App
