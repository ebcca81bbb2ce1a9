#include "app/App.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AppContext.h"
#include "app/scenes/Scenes.h"
#include "app/shell/AdsController.h"
#include "app/shell/AssetLoader.h"
#include "app/shell/ConfigHolder.h"
#include "app/shell/DeveloperOptions.h"
#include "app/shell/DiceTextureController.h"
#include "app/shell/SaveGameHolder.h"
#include "app/shell/SceneLoader.h"
#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/shell/StorageNotice.h"
#include "app/support/AppTesting.h"
#include "app/teach/TutorialController.h"
#include "core/save/FileManager.h"
#include "core/util/AtomicFile.h"
#include "services/localization/LocalizationHolder.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

using Engine::Harness;
using Testing::TempDir;

/// The whole app booted headless on a fresh data folder with the real content.
class AppBoot : public ::testing::Test {
protected:
    TempDir dir;
    std::optional<Harness> harness;
    AppContext* context = nullptr;

    void Start(int32_t memoryMb = 4096) {
        Testing::WriteManifest(dir.Path / "sounds", 3, 4, 4, 3);
        harness.emplace(Testing::PhoneWith(memoryMb));
        context = &Boot(harness->GetEngine(),
                        {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    }
    Engine::World& World() { return harness->GetWorld(); }
    std::string Scene() { return World().ActiveScene().Name(); }
    Save::SaveGame& Store() { return *SaveGameHolder::Instance()->Store(); }

    /// Leaves the tutorial's match for the menu as its skip button does.
    bool SkipTutorial() {
        TutorialController* tutorial = TutorialController::Instance();
        if (tutorial == nullptr || !tutorial->IsRunning()) {
            return false;
        }
        tutorial->ExitTutorial();
        return true;
    }
    /// Steps 1/60-s frames until the active scene changes; returns the seconds it took.
    double UntilSceneChanges(double limit = 30.0) {
        const std::string from = Scene();
        const double start = harness->GetEngine().GetTime().UnscaledTime();
        while (Scene() == from && harness->GetEngine().GetTime().UnscaledTime() - start < limit) {
            harness->Step();
        }
        return harness->GetEngine().GetTime().UnscaledTime() - start;
    }
    /// The splash bar's fill, or -1 outside the splash scene.
    float Fill() {
        auto* loader = World().FindObjectOfType<SceneLoader>();
        return loader != nullptr ? loader->FillAmount() : -1.0f;
    }
};

TEST_F(AppBoot, CreatesTheRunLongObjectsInOrderWithTheRecordsLoaded) {
    Start();
    Engine::Scene& kept = World().KeptScene();
    const char* order[] = {"App",          "Configs",       "Localization",          "SaveGame",
                           "SoundManager", "AdsController", "DiceTextureController", "AssetLoader",
                           "TextFitter"};
    ASSERT_EQ(kept.RootCount(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(kept.GetRoot(i).Name(), order[i]);
    }
    EXPECT_NE(Localization::LocalizationManager::Instance(), nullptr);
    // Loaded before the splash scene starts: a first start has written all six files.
    ASSERT_NE(context->Store, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "data" / "prefs.json"));
    EXPECT_FALSE(Store().PlayerData().TutorialCompleted);
    EXPECT_EQ(Store().DiceData().DiceInUse, 0);

    harness->Step();
    EXPECT_EQ(Scene(), "0_SplashScreen");
    EXPECT_EQ(harness->GetEngine().GetTime().TargetFrameRate, 60);
}

TEST_F(AppBoot, SharesThePreferenceFileThePlatformHasOpened) {
    Engine::EngineOptions options;
    options.Preferences = std::make_unique<JsonFilePreferences>(dir.Path / "data" / "prefs.json");
    harness.emplace(std::move(options));
    Boot(harness->GetEngine(), {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    EXPECT_EQ(SaveGameHolder::Instance()->Preferences(), &harness->GetEngine().GetPreferences());
    EXPECT_EQ(harness->GetEngine().GetPreferences().GetInt("FirstTime"), 1);
}

TEST_F(AppBoot, FirstStartShowsTheCompanyLookAndGoesIntoTheMatch) {
    Start();
    harness->Step();
    ASSERT_EQ(Scene(), "0_SplashScreen");
    EXPECT_TRUE(harness->IsVisible("Canvas/TeskLogo"));
    EXPECT_FALSE(harness->IsVisible("Canvas/GameLogo"));
    EXPECT_FALSE(harness->IsVisible("Canvas/LoadingText"));
    EXPECT_EQ(World().Find("Canvas/Background")->GetComponent<UI::Image>()->Sprite,
              "shell/splash_bg");

    EXPECT_GE(UntilSceneChanges(), 2.0);
    EXPECT_EQ(Scene(), "2_Game");
    EXPECT_EQ(context->Router->Target(), SceneId::Game);
    EXPECT_FALSE(context->Router->FirstPass());
}

TEST_F(AppBoot, TheBarNeverMovesFasterThanHalfALengthPerSecond) {
    // However long the load takes, the bar paces the change and the target waits for it.
    for (int32_t loadFrames : {0, 3, 240}) {
        SCOPED_TRACE(loadFrames);
        Start();
        AppContext& run = *context;
        World().RegisterScene(
            "2_Game", [&run](Engine::World& w) { BuildGameScene(w, run); }, loadFrames);
        harness->Step();
        float last = Fill();
        float most = 0.0f;
        const double start = harness->GetEngine().GetTime().UnscaledTime();
        for (int frame = 0; frame < 3000 && Scene() == "0_SplashScreen"; ++frame) {
            harness->Step();
            if (Scene() == "0_SplashScreen") {
                most = std::max(most, Fill() - last);
                last = Fill();
            }
        }
        const double took = harness->GetEngine().GetTime().UnscaledTime() - start;
        EXPECT_LE(most, 0.5f * Harness::kFrame + 1e-6f);
        EXPECT_FLOAT_EQ(last, 1.0f);
        EXPECT_GE(took, std::max(2.0, loadFrames / 60.0));
        EXPECT_EQ(Scene(), "2_Game");
        harness.reset();
    }
}

TEST_F(AppBoot, AskedFrameRateFollowsTheMemoryOfThePhone) {
    for (auto [memory, fps] : {std::pair{512, 30}, {2000, 30}, {2001, 60}}) {
        SCOPED_TRACE(memory);
        Start(memory);
        harness->Step();
        EXPECT_EQ(harness->GetEngine().GetTime().TargetFrameRate, fps);
        harness.reset();
    }
}

TEST_F(AppBoot, SkippingTheTutorialFinishesItAndReachesTheMenuWithTheLoadingLook) {
    Start();
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "2_Game");

    ASSERT_TRUE(SkipTutorial());
    EXPECT_TRUE(Store().PlayerData().TutorialCompleted);
    harness->Step();
    ASSERT_EQ(Scene(), "0_SplashScreen");
    EXPECT_FALSE(harness->IsVisible("Canvas/TeskLogo"));
    EXPECT_TRUE(harness->IsVisible("Canvas/GameLogo"));
    EXPECT_EQ(harness->TextOf("Canvas/LoadingText"), "Loading...");
    EXPECT_EQ(World().Find("Canvas/Background")->GetComponent<UI::Image>()->Sprite,
              "shell/loading_bg");

    EXPECT_GE(UntilSceneChanges(), 2.0);
    ASSERT_EQ(Scene(), "1_Menu");
    EXPECT_EQ(World().Find("Canvas/Screen/Title")->GetComponent<UI::Image>()->Sprite, "menu/logo");
    EXPECT_EQ(harness->TextOf("Canvas/Screen/GoldSlot/Gold"),
              Store().PlayerData().Gold.ToString() + " ");

    ASSERT_TRUE(harness->Tap("Canvas/Screen/PlaySlot/PlayNowButton"));
    harness->Advance(0.5f);
    ASSERT_TRUE(harness->Tap("Canvas/Popups/MultiPlayPopup/Panel/PlayButton"));
    harness->Step();
    UntilSceneChanges();
    EXPECT_EQ(Scene(), "2_Game");
}

TEST_F(AppBoot, APlayerWithoutTheTutorialIsSentToTheMatchWhateverWasAsked) {
    Start();
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "2_Game");

    context->Router->Load(SceneId::Menu);
    harness->Step();
    ASSERT_EQ(Scene(), "0_SplashScreen");
    UntilSceneChanges();
    EXPECT_EQ(Scene(), "2_Game");
    EXPECT_EQ(context->Router->Target(), SceneId::Game);
}

TEST_F(AppBoot, ProgressSurvivesThePauseAndTheClosingOfTheApp) {
    Start();
    harness->Step();
    Store().PlayerData().ChangeGold(InfNumber(1234.0), Analytics::ItemTypes::HourlyGift);
    harness->GetEngine().SetApplicationPaused(true);
    Store().FinishWrites();  // the pause handed the files to the writer thread
    auto saved = Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey);
    ASSERT_TRUE(saved && saved.Value().has_value()) << saved.Error();
    EXPECT_EQ(saved.Value()->Gold, Store().PlayerData().Gold);
    harness->GetEngine().SetApplicationPaused(false);

    // Closing without a pause first: the finished tutorial is on disk for the next run.
    Store().PlayerData().TutorialCompleted = true;
    Store().PlayerData().Dirty = true;
    Shutdown(harness->GetEngine());
    harness.reset();

    harness.emplace();
    Boot(harness->GetEngine(), {dir.Path / "data", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    EXPECT_TRUE(Store().PlayerData().TutorialCompleted);
    harness->Step();
    UntilSceneChanges();
    EXPECT_EQ(Scene(), "1_Menu");
}

TEST_F(AppBoot, EverySceneChangeSavesWhatTheLastSceneCompleted) {
    Start();
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "2_Game");
    ASSERT_TRUE(SkipTutorial());
    harness->Step();
    ASSERT_EQ(Scene(), "0_SplashScreen");
    // No pause and no clean quit: a kill now must not cost the finished tutorial.
    Store().FinishWrites();  // the scene change handed the files to the writer thread
    auto saved = Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey);
    ASSERT_TRUE(saved && saved.Value().has_value()) << saved.Error();
    EXPECT_TRUE(saved.Value()->TutorialCompleted);
    EXPECT_FALSE(Store().PlayerData().Dirty);
}

TEST_F(AppBoot, EscapeIsTheBackButton) {
    Start();
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "2_Game");
    // The tutorial's lesson has no way out but its own; an ordinary match follows from the menu.
    harness->PressKey(Engine::KeyCode::Escape);
    harness->Advance(0.5f);
    EXPECT_FALSE(harness->IsVisible("Canvas/LeavePopup"));
    ASSERT_TRUE(SkipTutorial());
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "1_Menu");
    ASSERT_TRUE(harness->Tap("Canvas/Screen/PlaySlot/PlayNowButton"));
    harness->Advance(0.5f);
    ASSERT_TRUE(harness->Tap("Canvas/Popups/MultiPlayPopup/Panel/PlayButton"));
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "2_Game");
    // In the match it asks whether to leave for the menu.
    harness->PressKey(Engine::KeyCode::Escape);
    harness->Advance(0.5f);
    EXPECT_TRUE(harness->IsVisible("Canvas/LeavePopup"));
    ASSERT_TRUE(harness->Tap("Canvas/LeavePopup/Panel/PositiveButton"));
    if (Scene() != "0_SplashScreen") {
        harness->Step();
    }
    ASSERT_EQ(Scene(), "0_SplashScreen");
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "1_Menu");

    // In the menu it asks whether to quit; a second press, or "Stay", keeps playing.
    EXPECT_FALSE(harness->IsVisible("Canvas/Popups/QuitPopup"));
    harness->PressKey(Engine::KeyCode::Escape);
    EXPECT_TRUE(harness->IsVisible("Canvas/Popups/QuitPopup"));
    EXPECT_EQ(harness->TextOf("Canvas/Popups/QuitPopup/Panel/Title"), "Quit the game?");
    harness->PressKey(Engine::KeyCode::Escape);
    harness->Advance(0.5f);
    EXPECT_FALSE(harness->IsVisible("Canvas/Popups/QuitPopup"));
    harness->PressKey(Engine::KeyCode::Escape);
    harness->Advance(0.5f);
    ASSERT_TRUE(harness->Tap("Canvas/Popups/QuitPopup/Panel/NegativeButton"));
    harness->Advance(0.5f);
    EXPECT_FALSE(harness->IsVisible("Canvas/Popups/QuitPopup"));
    EXPECT_FALSE(harness->GetEngine().QuitRequested());

    harness->PressKey(Engine::KeyCode::Escape);
    harness->Advance(0.5f);
    EXPECT_EQ(harness->TextOf("Canvas/Popups/QuitPopup/Panel/PositiveButton"), "Quit");
    ASSERT_TRUE(harness->Tap("Canvas/Popups/QuitPopup/Panel/PositiveButton"));
    EXPECT_TRUE(harness->GetEngine().QuitRequested());
}

// The developer keys' way into a match, which the idle figures use: M in the menu, and only
// when the run was started with them.
TEST_F(AppBoot, WithTheDeveloperKeysMInTheMenuStartsAMatch) {
    Start();
    harness->Step();
    UntilSceneChanges();
    ASSERT_TRUE(SkipTutorial());
    harness->Step();
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "1_Menu");
    harness->PressKey(Engine::KeyCode::M);
    harness->Advance(3.0f);
    EXPECT_EQ(Scene(), "1_Menu") << "a player's M does nothing";
    DeveloperOptions::Keys = true;
    harness->PressKey(Engine::KeyCode::M);
    harness->Step();
    UntilSceneChanges();
    DeveloperOptions::Keys = false;
    EXPECT_EQ(Scene(), "2_Game");
}

TEST_F(AppBoot, ADataFolderThatCannotKeepProgressIsToldToThePlayer) {
    Start();
    EXPECT_EQ(World().Find("StorageNotice"), nullptr);

    harness.reset();
    std::ofstream(dir.Path / "file") << "not a folder";
    harness.emplace();
    Boot(harness->GetEngine(), {dir.Path / "file", YATZY_SOURCE_ASSETS_DIR, dir.Path / "sounds"});
    harness->Step();
    EXPECT_TRUE(harness->IsVisible("StorageNotice/Banner/Text"));
    EXPECT_TRUE(harness->GetEngine().GetLog().Contains("progress will not be kept"));
    // It stays over every scene until the player has read it.
    UntilSceneChanges();
    EXPECT_TRUE(harness->IsVisible("StorageNotice/Banner"));
    ASSERT_TRUE(harness->Tap("StorageNotice/Banner/OkButton"));
    EXPECT_FALSE(harness->IsVisible("StorageNotice/Banner"));
}

TEST_F(AppBoot, ASaveThatFailsDuringPlayIsToldAtOnceAndTriedAgain) {
    struct FullDisk {
        FullDisk() { AtomicFile::FailWritesAfterForTesting(0); }
        ~FullDisk() { AtomicFile::FailWritesAfterForTesting(std::nullopt); }
    };
    Start();
    harness->Step();
    UntilSceneChanges();     // into the match, where taps are taken
    Store().FinishWrites();  // the first start's files are on disk
    auto saveNow = [&] {
        // The pause hands the files to the writer thread; its outcome is taken in by a frame.
        harness->GetEngine().SetApplicationPaused(true);
        Store().FinishWrites();
        harness->GetEngine().SetApplicationPaused(false);
        harness->Step();
    };
    const InfNumber goldBefore = Store().PlayerData().Gold;
    {
        const FullDisk full;
        Store().PlayerData().ChangeGold(InfNumber(4321.0), Analytics::ItemTypes::HourlyGift);
        saveNow();
        EXPECT_TRUE(harness->IsVisible("StorageNotice/Banner/Text"));
        EXPECT_TRUE(Store().PlayerData().Dirty);  // the gold waits for the next save
        for (int i = 0; i < 10; ++i) {
            harness->Step();
        }
        ASSERT_TRUE(harness->Tap("StorageNotice/Banner/OkButton"));
        EXPECT_FALSE(harness->IsVisible("StorageNotice/Banner"));
        // Once per run of failures: the player's OK holds while saves go on failing.
        saveNow();
        EXPECT_FALSE(harness->IsVisible("StorageNotice/Banner"));
        EXPECT_TRUE(Store().PlayerData().Dirty);
    }
    auto saved = Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey);
    ASSERT_TRUE(saved && saved.Value().has_value()) << saved.Error();
    EXPECT_EQ(saved.Value()->Gold, goldBefore);

    // Room again: the next save writes the gold earned meanwhile, and the notice goes.
    ShowStorageNotice(World());
    saveNow();
    EXPECT_FALSE(harness->IsVisible("StorageNotice/Banner"));
    saved = Save::FileManager::Load<Save::PlayerData>(Save::SaveGame::PlayerDataKey);
    ASSERT_TRUE(saved && saved.Value().has_value()) << saved.Error();
    EXPECT_EQ(saved.Value()->Gold, Store().PlayerData().Gold);
    EXPECT_NE(saved.Value()->Gold, goldBefore);

    // A new failure is a new run of them: told again.
    const FullDisk full;
    Store().PlayerData().ChangeGold(InfNumber(1.0), Analytics::ItemTypes::HourlyGift);
    saveNow();
    EXPECT_TRUE(harness->IsVisible("StorageNotice/Banner"));
    EXPECT_EQ(World().KeptScene().RootCount(), 10u);  // one notice, shown again
}

TEST_F(AppBoot, CopiesOfTheRunLongObjectsInALaterSceneDestroyThemselves) {
    Start();
    TempDir other;
    World().RegisterScene("Copies", [&other](Engine::World& w) {
        w.CreateObject("Configs").AddComponent<ConfigHolder>(other.Path);
        w.CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        w.CreateObject("SaveGame").AddComponent<SaveGameHolder>(other.Path);
        w.CreateObject("SoundManager").AddComponent<SoundManager>(SoundManager::ClipCounts{});
        w.CreateObject("DiceTextureController").AddComponent<DiceTextureController>();
        w.CreateObject("AdsController").AddComponent<AdsController>(true);
        w.CreateObject("AssetLoader").AddComponent<AssetLoader>(nullptr, AssetLoader::Setup{});
    });
    harness->Step();
    SaveGameHolder* store = SaveGameHolder::Instance();
    SoundManager* sound = SoundManager::Instance();
    Localization::LocalizationManager* texts = Localization::LocalizationManager::Instance();
    AdsController* ads = AdsController::Instance();
    harness->LoadScene("Copies");

    EXPECT_EQ(World().ActiveScene().RootCount(), 0u);
    EXPECT_EQ(World().KeptScene().RootCount(), 9u);
    EXPECT_EQ(AdsController::Instance(), ads);
    EXPECT_FALSE(ads->IsRewardedLoaded()) << "the copy's test ads are not the run's";
    EXPECT_EQ(SaveGameHolder::Instance(), store);
    EXPECT_EQ(Localization::LocalizationManager::Instance(), texts);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(Save::FileManager::DataPath(), dir.Path / "data" / "Data");
    EXPECT_FALSE(std::filesystem::exists(other.Path / "prefs.json"));
    SoundManager::PlayAudio(SoundManager::Audio::PopUp);
    EXPECT_EQ(Testing::AudioOf(*harness).Effects.back(), "_popUp");
}

TEST_F(AppBoot, TheCountryCheckRunsAtStartOnThePreferencesServices) {
    Tesk::Test::LocalHttpServer lookup([](const Tesk::Test::ServedRequest&) {
        Tesk::Test::ScriptedAnswer answer;
        answer.Body = R"({"country":"TR","state":"34"})";
        return answer;
    });
    std::filesystem::create_directories(dir.Path / "data");
    std::ofstream(dir.Path / "config.json") << R"({"preferred_countries":"{\"TR\":\"1\"}"})";
    std::ofstream(dir.Path / "data" / "prefs.json") << nlohmann::json{
        {"RemoteConfigSource", (dir.Path / "config.json").string()},
        {"CountryLookupHost", lookup.Url("")}}.dump();
    Start();
    // The first start's check is made at once (the tests' locale names no region).
    EXPECT_TRUE(Store().PlayerData().CheckedCountry);
    EXPECT_FALSE(Store().PlayerData().PreferredCountry);
    for (int frame = 0; frame < 2000 && !Store().PlayerData().PreferredCountry; ++frame) {
        harness->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Store().PlayerData().PreferredCountry);
    ASSERT_EQ(lookup.Requests().size(), 1u);
    EXPECT_EQ(lookup.Requests()[0].Target, "/v4/country");
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "data" / "remote-config.json"));
}

}  // namespace
}  // namespace Tesk::App
