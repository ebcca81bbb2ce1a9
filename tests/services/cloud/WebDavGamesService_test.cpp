#include "services/cloud/WebDavGamesService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/prefs/Preferences.h"
#include "engine/services/MainThreadQueue.h"
#include "support/LocalHttpServer.h"
#include "support/WebDavServer.h"

namespace Tesk::Cloud {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

struct Folder {
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("yatzy-cloud-" + std::to_string(std::random_device{}()));
    Folder() { std::filesystem::create_directories(Path); }
    ~Folder() { std::filesystem::remove_all(Path); }
};

/// One device: its own preferences and password file, the service over them, and the frame
/// loop that takes the answers in.
struct Device {
    explicit Device(const std::filesystem::path& folder,
                    std::chrono::milliseconds total = std::chrono::milliseconds(5000))
        : Secret(folder / "cloud-account") {
        WebDavGamesService::Options options;
        options.ConnectTimeout = 2000ms;
        options.TotalTimeout = total;
        Games.emplace(Queue, Prefs, std::make_unique<FileSecretStore>(Secret), options);
    }

    /// Steps frames until `done` holds (or five seconds have passed); the answer, if any.
    template <class T>
    std::optional<T> Await(std::optional<T>& answer,
                           std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            if (Queue.Drain() == 0) {
                std::this_thread::sleep_for(1ms);
            }
        }
        return answer;
    }
    bool SignIn() {
        std::optional<bool> answer;
        Games->SignIn([&answer](bool ok) { answer = ok; });
        return Await(answer).value_or(false);
    }
    bool SignIn(const std::string& server, const std::string& user, const std::string& password) {
        Games->UseAccount({server, user, password});
        return SignIn();
    }
    Expected<SavedGame> Open() {
        std::optional<Expected<SavedGame>> answer;
        Games->OpenSavedGame("user_cloud", [&answer](Expected<SavedGame> game) { answer = game; });
        return Await(answer).value_or(Expected<SavedGame>::Fail("no answer"));
    }
    Expected<Bytes> Read() {
        Expected<SavedGame> game = Open();
        if (!game) {
            return Expected<Bytes>::Fail(game.Error());
        }
        std::optional<Expected<Bytes>> answer;
        Games->ReadSavedGame(game.Value(), [&answer](Expected<Bytes> bytes) { answer = bytes; });
        return Await(answer).value_or(Expected<Bytes>::Fail("no answer"));
    }
    /// Commits over the version this device last opened.
    Expected<void> Commit(Bytes bytes, double played) {
        std::optional<Expected<void>> answer;
        Games->CommitSavedGame({"user_cloud", 0}, std::move(bytes), played,
                               [&answer](Expected<void> done) { answer = done; });
        return Await(answer).value_or(Expected<void>::Fail("no answer"));
    }

    Engine::MainThreadQueue Queue;
    MemoryPreferences Prefs;
    std::filesystem::path Secret;
    std::optional<WebDavGamesService> Games;
};

class WebDavGames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Tesk::Test::WebDavServer::Available()) {
            GTEST_SKIP() << "lighttpd with mod_webdav is not installed (scripts/deps.sh)";
        }
        Server.emplace();
        ASSERT_TRUE(Server->Running());
    }
    std::filesystem::path CopyOnServer() const { return Server->Root() / "Yatzy" / "user_cloud"; }

    Folder One;
    Folder Two;
    std::optional<Tesk::Test::WebDavServer> Server;
};

TEST_F(WebDavGames, AFirstSignInMakesTheFolderAndTheFirstCommitCreatesTheCopy) {
    Device device(One.Path);
    EXPECT_TRUE(device.Games->NeedsAccount());
    ASSERT_TRUE(device.SignIn(Server->Url() + "/", "ana", "s3cret"));
    EXPECT_TRUE(std::filesystem::is_directory(Server->Root() / "Yatzy"));
    EXPECT_EQ(device.Games->UserName(), "ana");
    EXPECT_EQ(device.Games->UserId(), "ana@127.0.0.1:" + std::to_string(Server->Port()));

    const Expected<SavedGame> empty = device.Open();
    ASSERT_TRUE(empty) << empty.Error();
    EXPECT_EQ(empty.Value().PlayedSeconds, 0.0);
    const Expected<Bytes> none = device.Read();
    ASSERT_TRUE(none) << none.Error();
    EXPECT_TRUE(none.Value().empty()) << "an account's first saved game is empty";

    ASSERT_TRUE(device.Commit({1, 2, 3}, 61.5));
    const Expected<Bytes> read = device.Read();
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value(), (Bytes{1, 2, 3}));
    EXPECT_EQ(device.Open().Value().PlayedSeconds, 61.5);

    // The account, not the password, is kept in the preferences; the password in its file.
    EXPECT_EQ(device.Prefs.GetString(WebDavGamesService::kServerKey), Server->Url());
    EXPECT_EQ(device.Prefs.GetString(WebDavGamesService::kUserKey), "ana");
    for (const char* key : {WebDavGamesService::kServerKey, WebDavGamesService::kUserKey}) {
        EXPECT_EQ(device.Prefs.GetString(key).find("s3cret"), std::string::npos);
    }
    device.Games.reset();  // the password is written off the main thread: wait for it
    struct stat info {};
    ASSERT_EQ(::stat(device.Secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(WebDavGames, TheNextStartSignsInWithTheKeptPasswordAndSigningOutForgetsIt) {
    Folder prefsOnly;
    MemoryPreferences kept;
    {
        Device first(One.Path);
        ASSERT_TRUE(first.SignIn(Server->Url(), "ana", "s3cret"));
        kept.SetString(WebDavGamesService::kServerKey,
                       first.Prefs.GetString(WebDavGamesService::kServerKey));
        kept.SetString(WebDavGamesService::kUserKey,
                       first.Prefs.GetString(WebDavGamesService::kUserKey));
    }
    auto restart = [&] {
        auto device = std::make_unique<Device>(One.Path);
        device->Prefs.SetString(WebDavGamesService::kServerKey,
                                kept.GetString(WebDavGamesService::kServerKey));
        device->Prefs.SetString(WebDavGamesService::kUserKey,
                                kept.GetString(WebDavGamesService::kUserKey));
        device->Games.emplace(device->Queue, device->Prefs,
                              std::make_unique<FileSecretStore>(device->Secret),
                              WebDavGamesService::Options{});
        return device;
    };
    {
        auto second = restart();
        EXPECT_FALSE(second->Games->NeedsAccount());
        EXPECT_TRUE(second->SignIn()) << second->Games->LastSignInError();
        second->Games->SignOut();
    }
    EXPECT_FALSE(std::filesystem::exists(One.Path / "cloud-account"));
    auto third = restart();
    EXPECT_FALSE(third->SignIn());
    EXPECT_TRUE(third->Games->NeedsAccount()) << "no password is kept: the form asks again";
    EXPECT_EQ(third->Games->LastAccount().UserName, "ana") << "the form offers the last account";
}

TEST_F(WebDavGames, TwoDevicesNeverOverwriteEachOtherBlindlyAndTheLongerPlayedVersionIsKept) {
    Device a(One.Path);
    Device b(Two.Path);
    ASSERT_TRUE(a.SignIn(Server->Url(), "ana", "s3cret"));
    ASSERT_TRUE(b.SignIn(Server->Url(), "ana", "s3cret"));
    ASSERT_TRUE(a.Read());
    ASSERT_TRUE(b.Read());
    ASSERT_TRUE(a.Commit({0xA1}, 100));  // both saw the empty account; A writes first

    // B has played longer than A's copy: B's version wins over the one it never saw.
    const Expected<void> over = b.Commit({0xB1}, 200);
    ASSERT_TRUE(over) << over.Error();
    EXPECT_EQ(b.Read().Value(), (Bytes{0xB1}));

    // A, behind B and played less, is refused: B's copy stays.
    const Expected<void> behind = a.Commit({0xA2}, 150);
    ASSERT_FALSE(behind);
    EXPECT_NE(behind.Error().find("played longer"), std::string::npos) << behind.Error();
    EXPECT_EQ(b.Read().Value(), (Bytes{0xB1}));
    EXPECT_EQ(b.Open().Value().PlayedSeconds, 200.0);

    // Once A has played past B, its next save goes through.
    ASSERT_TRUE(a.Commit({0xA3}, 260));
    EXPECT_EQ(b.Read().Value(), (Bytes{0xA3}));
}

TEST_F(WebDavGames, RefusedAccountsAndUnreachableServersFailTheSignIn) {
    struct Case {
        const char* what;
        std::string server;
        std::string password;
        bool needsAccount;
    };
    const Case cases[] = {
        {"a wrong password", Server->Url(), "wrong", true},
        {"no server", "http://127.0.0.1:" + std::to_string(Tesk::Test::WebDavServer::FreePort()),
         "s3cret", false},
        {"no address at all", "   ", "s3cret", true},
    };
    for (const Case& c : cases) {
        Device device(One.Path);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(device.SignIn(c.server, "ana", c.password)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.what;
        EXPECT_FALSE(device.Games->IsSignedIn()) << c.what;
        EXPECT_FALSE(device.Games->LastSignInError().empty()) << c.what;
        EXPECT_EQ(device.Games->NeedsAccount(), c.needsAccount) << c.what;
        EXPECT_EQ(device.Games->LastSignInError().find(c.password), std::string::npos)
            << "no password in a message: " << c.what;
    }
}

TEST_F(WebDavGames, AServerThatNeverAnswersTimesOutWithoutHoldingTheFrame) {
    Tesk::Test::LocalHttpServer silent([](const Tesk::Test::ServedRequest&) {
        return Tesk::Test::ScriptedAnswer{
            200, {}, {}, Tesk::Test::ScriptedAnswer::Delivery::Silent};
    });
    Device device(One.Path, 700ms);
    device.Games->UseAccount({silent.Url(""), "ana", "s3cret"});
    std::optional<bool> answer;
    const auto asked = std::chrono::steady_clock::now();
    device.Games->SignIn([&answer](bool ok) { answer = ok; });
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 50ms) << "the request returns at once";
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(device.Await(answer, 5000ms), false);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
}

TEST_F(WebDavGames, AnOversizedCopyIsRefusedAndAHostileListingReadsAsNoCopy) {
    Device device(One.Path);
    ASSERT_TRUE(device.SignIn(Server->Url(), "ana", "s3cret"));
    {
        std::ofstream big(CopyOnServer(), std::ios::binary);
        big.seekp(50 * 1024 * 1024 - 1);
        big.put('\0');
    }
    const Expected<Bytes> read = device.Read();
    EXPECT_FALSE(read) << "a 50 MB copy is no save of ours";

    // Play time that is not a number, or negative, counts as none.
    std::filesystem::resize_file(CopyOnServer(), 10);
    for (const char* metadata :
         {R"({"PlayedSeconds": "lots"})", R"({"PlayedSeconds": -5})", "[[[[", ""}) {
        std::ofstream(Server->Root() / "Yatzy" / "user_cloud.json") << metadata;
        const Expected<SavedGame> game = device.Open();
        ASSERT_TRUE(game) << game.Error();
        EXPECT_EQ(game.Value().PlayedSeconds, 0.0) << metadata;
    }
}

TEST(WebDavServerAddress, TypedAddressesAreMadeUsableOrRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"dav.example.org/remote.php/dav/files/ana/",
         "https://dav.example.org/remote.php/dav/files/ana"},
        {"  http://127.0.0.1:8080  ", "http://127.0.0.1:8080"},
        {"HTTPS://Dav.Example", "HTTPS://Dav.Example"},
        {"ftp://dav.example", ""},
        // Basic authentication sends the password as it is: plain HTTP only on this machine.
        {"http://dav.example.org/dav", ""},
        {"http://127.0.0.1.example.org", ""},
        {"http://localhost:8080/dav", "http://localhost:8080/dav"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"dav example", ""},
        {"", ""},
    };
    for (const auto& [typed, used] : cases) {
        EXPECT_EQ(WebDavGamesService::NormalizeServer(typed), used) << typed;
    }
}

}  // namespace
}  // namespace Tesk::Cloud
