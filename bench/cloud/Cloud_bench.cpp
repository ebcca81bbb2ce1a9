// The cloud copy's costs against lighttpd's WebDAV module on 127.0.0.1 (skipped without it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <thread>

#include "app/shell/CloudController.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "core/save/FileManager.h"
#include "engine/Engine.h"
#include "services/cloud/SecretStore.h"
#include "services/cloud/WebDavGamesService.h"
#include "support/TempDir.h"
#include "support/WebDavServer.h"

namespace Tesk {
namespace {

/// A device signed in to a fresh account, its progress that of a player some way in.
struct SignedInDevice {
    explicit SignedInDevice(const Test::WebDavServer& server) {
        Save::FileManager::SetPersistentDataPath(Folder.Path);
        for (int i = 0; i < 40; ++i) {
            Store.Store().DiceData().AddDice(i, false);
        }
        Games.emplace(*H.GetEngine().GetMainThreadQueue(), Store.Store().Preferences(),
                      std::make_unique<Cloud::FileSecretStore>(Folder.Path / "cloud-account"),
                      Cloud::WebDavGamesService::Options{});
        Ctx.Context.Games = &*Games;
        Cloud = &H.GetWorld()
                     .CreateObject("CloudController")
                     .AddComponent<App::CloudController>(Ctx.Context);
        H.Step();
        Account = {server.Url(), "ana", "s3cret"};
    }
    ~SignedInDevice() {
        Cloud->GetGameObject().Destroy();
        H.Step();
    }
    /// Signs in and steps frames until the account's copy has been read and taken in.
    bool SignInAndLoad() {
        Games->UseAccount(Account);
        std::optional<bool> answer;
        Connection answered = Cloud->SignInAnswered.Connect([&answer](bool ok) { answer = ok; });
        bool loaded = false;
        Connection redrawn = Cloud->UpdateStats.Connect([&loaded] { loaded = true; });
        Cloud->OnSignIn();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while ((!answer || (*answer && !loaded)) && std::chrono::steady_clock::now() < deadline) {
            H.Step();
        }
        return answer.value_or(false) && loaded;
    }
    void AwaitSaves() {
        while (Cloud->SavesInFlight() > 0) {
            H.Step();
        }
    }

    Testing::TempDir Folder;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::LiveStore Store;
    Testing::TestContext Ctx{H.GetWorld(), &Store.Store()};
    std::optional<Cloud::WebDavGamesService> Games;
    App::CloudController* Cloud = nullptr;
    Cloud::Account Account;
};

// The frame's share of a cloud save: the copy made, serialised and handed to the HTTP worker.
void BM_CloudSaveOnTheMainThread(benchmark::State& state) {
    if (!Test::WebDavServer::Available()) {
        state.SkipWithError("lighttpd with mod_webdav is not installed");
        return;
    }
    Test::WebDavServer server;
    SignedInDevice device(server);
    if (!device.SignInAndLoad()) {
        state.SkipWithError("the sign-in failed");
        return;
    }
    for (auto _ : state) {
        device.Cloud->OnCloudSave();
        state.PauseTiming();
        device.AwaitSaves();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloudSaveOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A player's sign-in from the form to the account's copy taken in, with the copy on the server.
void BM_SignInAndLoad(benchmark::State& state) {
    if (!Test::WebDavServer::Available()) {
        state.SkipWithError("lighttpd with mod_webdav is not installed");
        return;
    }
    Test::WebDavServer server;
    {
        SignedInDevice first(server);
        if (!first.SignInAndLoad()) {
            state.SkipWithError("the sign-in failed");
            return;
        }
        first.Cloud->OnCloudSave();
        first.AwaitSaves();
    }
    SignedInDevice device(server);
    for (auto _ : state) {
        if (!device.SignInAndLoad()) {
            state.SkipWithError("the sign-in failed");
            return;
        }
        state.PauseTiming();
        device.Cloud->OnSignOut();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SignInAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
}  // namespace Tesk
