#include "app/shell/AssetLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "engine/harness/Harness.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

using Engine::Harness;

/// A catalogue whose loads end in the poll after they are asked for (or when the test says),
/// failing for the addresses marked missing.
class FakeCatalogue : public IAssetCatalogue {
public:
    struct Request {
        std::string Address;
        AssetKind Kind;
        std::shared_ptr<AssetHandle> Handle;
    };
    std::vector<Request> Requests;
    std::vector<std::string> Releases;
    std::set<std::string> Missing;
    ScreenBuilder Screen;
    std::vector<uint8_t> Bytes{1, 2, 3};
    bool Hold = false;

    std::shared_ptr<AssetHandle> Load(const AssetReference& reference, AssetKind kind) override {
        Requests.push_back({reference.Address, kind, std::make_shared<AssetHandle>()});
        return Requests.back().Handle;
    }
    void Release(const AssetReference& reference) override {
        Releases.push_back(reference.Address);
    }
    void Poll() override {
        if (Hold) {
            return;
        }
        for (Request& r : Requests) {
            if (Missing.contains(r.Address)) {
                r.Handle->Fail("missing");
            } else {
                r.Handle->Succeed(std::make_shared<const LoadedAsset>(
                    LoadedAsset{r.Address, r.Kind, Bytes, Screen}));
            }
        }
    }
};

class AppAssetLoader : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeCatalogue>();
        catalogue = fake.get();
        AssetLoader::Setup setup;
        for (int i = 0; i < 5; ++i) {
            setup.DiceTextures.push_back({"dice/" + std::to_string(i)});
        }
        setup.RoomBgs = {{"rooms/0"}, {"rooms/1"}};
        setup.Spin = {"minigames/spin"};
        loader = &harness.GetWorld()
                      .CreateObject("AssetLoader")
                      .AddComponent<AssetLoader>(std::move(fake), std::move(setup));
        playerEvents = AssetLoader::PlayerTextureChanged().Connect(
            [this](const AssetLoader::Texture& t) { events.push_back("player:" + t->Address); });
        opponentEvents = AssetLoader::OpponentTextureChanged().Connect(
            [this](const AssetLoader::Texture& t) { events.push_back("opponent:" + t->Address); });
    }
    size_t Loads() const { return catalogue->Requests.size(); }

    std::vector<std::string> events;
    Harness harness;
    FakeCatalogue* catalogue = nullptr;
    AssetLoader* loader = nullptr;
    Connection playerEvents;
    Connection opponentEvents;
};

TEST_F(AppAssetLoader, ASkinLoadsOnceUntilItsSideReleasesIt) {
    loader->LoadDiceTexture(3, 0);
    harness.Step();
    ASSERT_NE(loader->DiceTexturePlayer, nullptr);
    EXPECT_EQ(loader->DiceTexturePlayer->Address, "dice/3");
    loader->LoadDiceTexture(3, 0);
    loader->LoadDiceTexture(3, 1);  // the player holds skin 3
    harness.Step();
    EXPECT_EQ(Loads(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"player:dice/3"}));

    loader->UnloadDice(0);
    EXPECT_EQ(loader->DiceTexturePlayer, nullptr);
    EXPECT_EQ(catalogue->Releases, (std::vector<std::string>{"dice/3"}));
    loader->LoadDiceTexture(3, 1);
    harness.Step();
    EXPECT_EQ(Loads(), 2u);
    EXPECT_EQ(events.back(), "opponent:dice/3");
}

TEST_F(AppAssetLoader, ANewSkinReleasesTheOldOneOfThatSideFirst) {
    loader->LoadDiceTexture(1, 0);
    harness.Step();
    loader->LoadDiceTexture(2, 0);
    EXPECT_EQ(catalogue->Releases, (std::vector<std::string>{"dice/1"}));
    EXPECT_EQ(loader->DiceTexturePlayer, nullptr);
    harness.Step();
    EXPECT_EQ(loader->DiceTexturePlayer->Address, "dice/2");
    loader->UnloadDice(2);  // neither side
    loader->UnloadDice(1);  // the opponent holds nothing
    EXPECT_EQ(catalogue->Releases.size(), 1u);
}

TEST_F(AppAssetLoader, CountsOnlyFinishedLoads) {
    EXPECT_EQ(loader->GetLoadedAssetCount(), 0);
    catalogue->Hold = true;
    loader->LoadDiceTexture(0, 0);
    loader->LoadDiceTexture(1, 1);
    loader->LoadBgTexture(1);
    harness.Advance(0.25f);
    EXPECT_EQ(loader->GetLoadedAssetCount(), 0);
    catalogue->Hold = false;
    harness.Step();
    EXPECT_EQ(loader->GetLoadedAssetCount(), 3);
    EXPECT_EQ(loader->BGTexture->Address, "rooms/1");
    loader->UnloadBg();
    EXPECT_EQ(loader->GetLoadedAssetCount(), 2);
}

TEST_F(AppAssetLoader, WhatLoadsIsWhatTheRendererDrawsUntilReleased) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>";
    catalogue->Bytes.assign(svg.begin(), svg.end());
    auto& renderer = dynamic_cast<Engine::NullRenderer&>(harness.GetEngine().GetRenderer());
    loader->LoadBgTexture(1);
    loader->LoadDiceTexture(2, 0);
    loader->LoadDiceTexture(3, 1);
    harness.Step();
    ASSERT_NE(renderer.SpriteBytes("rooms/1"), nullptr);
    EXPECT_EQ(*renderer.SpriteBytes("dice/2"), catalogue->Bytes);
    loader->UnloadBg();
    loader->UnloadDice(0);
    EXPECT_EQ(renderer.SpriteBytes("rooms/1"), nullptr);
    EXPECT_EQ(renderer.SpriteBytes("dice/2"), nullptr);
    EXPECT_NE(renderer.SpriteBytes("dice/3"), nullptr);
}

TEST_F(AppAssetLoader, AFailedLoadChangesNothingButHoldsTheBackgroundSlot) {
    catalogue->Missing = {"dice/4", "rooms/0"};
    loader->LoadDiceTexture(4, 0);
    loader->LoadBgTexture(0);
    harness.Step();
    EXPECT_EQ(loader->DiceTexturePlayer, nullptr);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(harness.GetEngine().GetLog().Contains("Asset 'dice/4' could not be loaded"));

    loader->LoadBgTexture(1);  // the failed background still holds the slot
    harness.Step();
    EXPECT_EQ(Loads(), 2u);
    loader->UnloadBg();
    loader->UnloadBg();
    EXPECT_EQ(catalogue->Releases, (std::vector<std::string>{"rooms/0"}));
    loader->LoadBgTexture(1);
    harness.Step();
    EXPECT_EQ(loader->BGTexture->Address, "rooms/1");

    // Out-of-range requests are refused and the loader stays usable.
    loader->LoadDiceTexture(9, 0);
    loader->LoadBgTexture(-1);
    EXPECT_EQ(Loads(), 3u);
}

/// A hub that records the screen it was given.
struct Hub : Engine::Component, IMiniGameHub {
    Engine::GameObject* Open = nullptr;
    Engine::Component& HubComponent() override { return *this; }
    void SetOpenGame(Engine::GameObject& game) override { Open = &game; }
};

TEST_F(AppAssetLoader, AMiniGameScreenOpensAsTheHubsFirstChild) {
    catalogue->Screen = [](Engine::GameObject& screen) {
        screen.GetWorld().CreateObject("Wheel", &screen);
    };
    Engine::GameObject& hubObject = harness.GetWorld().CreateObject("Hub");
    harness.GetWorld().CreateObject("Back", &hubObject);
    Hub& hub = hubObject.AddComponent<Hub>();
    int completed = 0;
    loader->InstantiateMiniGame(MiniGameType::Spin, hub, [&completed] { ++completed; });
    loader->InstantiateMiniGame(MiniGameType::Scratch, hub, nullptr);  // no screen set up
    loader->InstantiateMiniGame(MiniGameType::None, hub, nullptr);
    harness.Step();

    ASSERT_EQ(Loads(), 1u);
    EXPECT_EQ(catalogue->Requests[0].Kind, AssetKind::ScreenTemplate);
    ASSERT_NE(hub.Open, nullptr);
    EXPECT_EQ(&hubObject.GetChild(0), hub.Open);
    EXPECT_NE(harness.Find("Hub/spin"), nullptr);
    EXPECT_TRUE(hub.Open->ActiveInHierarchy());
    EXPECT_NE(hub.Open->Find("Wheel"), nullptr);
    EXPECT_EQ(completed, 1);
    loader->DestroyMiniGame(MiniGameType::Spin);
    loader->DestroyMiniGame(MiniGameType::None);
    EXPECT_EQ(catalogue->Releases, (std::vector<std::string>{"minigames/spin"}));
}

TEST(AppFileAssetCatalogue, ReadsFilesOnAWorkerAndEndsLoadsInThePoll) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path / "dice");
    std::ofstream(dir.Path / "dice" / "skin_1.svg") << "<svg/>";
    FileAssetCatalogue catalogue(dir.Path);
    catalogue.RegisterScreen("minigames/spin", [](Engine::GameObject&) {});

    auto first = catalogue.Load({"dice/skin_1"}, AssetKind::Texture);
    auto missing = catalogue.Load({"dice/skin_9"}, AssetKind::Texture);
    auto outside = catalogue.Load({"../secret"}, AssetKind::Image);
    auto screen = catalogue.Load({"minigames/spin"}, AssetKind::ScreenTemplate);
    auto noScreen = catalogue.Load({"minigames/none"}, AssetKind::ScreenTemplate);
    int completions = 0;
    Connection counted = first->Completed.Connect([&](const AssetHandle&) { ++completions; });
    EXPECT_FALSE(first->IsDone());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(first->IsDone() && missing->IsDone()) && std::chrono::steady_clock::now() < deadline) {
        catalogue.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(first->Succeeded());
    EXPECT_EQ(std::string(first->Result()->Bytes.begin(), first->Result()->Bytes.end()), "<svg/>");
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(missing->Succeeded());
    EXPECT_NE(missing->Error().find("could not be read"), std::string::npos);
    EXPECT_FALSE(outside->Succeeded());
    EXPECT_TRUE(screen->Succeeded());
    EXPECT_TRUE(static_cast<bool>(screen->Result()->Screen));
    EXPECT_FALSE(noScreen->Succeeded());

    EXPECT_EQ(catalogue.LoadedCount(), 2u) << "the skin and the screen";
    catalogue.Release({"minigames/spin"});
    EXPECT_EQ(catalogue.LoadedCount(), 1u);

    // A second load shares the data; it goes when both are released.
    auto second = catalogue.Load({"dice/skin_1"}, AssetKind::Texture);
    catalogue.Poll();
    ASSERT_TRUE(second->Succeeded());
    EXPECT_EQ(second->Result(), first->Result());
    catalogue.Release({"dice/skin_1"});
    EXPECT_EQ(catalogue.LoadedCount(), 1u);
    catalogue.Release({"dice/skin_1"});
    catalogue.Release({"dice/skin_1"});
    EXPECT_EQ(catalogue.LoadedCount(), 0u);
}

}  // namespace
}  // namespace Tesk::App
