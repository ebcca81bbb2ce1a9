#include "app/shell/SoundManager.h"

#include <gtest/gtest.h>

#include <set>

#include "app/shell/SoundManifest.h"
#include "app/support/AppTesting.h"

namespace Tesk::App {
namespace {

using Audio = SoundManager::Audio;
using Engine::Harness;

class AppSoundManager : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* scene : {"0_SplashScreen", "1_Menu", "2_Game"}) {
            harness.GetWorld().RegisterScene(scene, [](Engine::World&) {});
        }
    }
    SoundManager& Create(SoundManager::ClipCounts counts = {3, 4, 4, 3}) {
        return harness.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(counts, &store.Store());
    }
    std::vector<std::string>& Effects() { return audio().Effects; }
    Engine::NullAudio& audio() { return Testing::AudioOf(harness); }
    bool Loaded(std::string_view clip) { return audio().IsClipLoaded(clip); }

    Testing::LiveStore store;
    Harness harness;
};

TEST_F(AppSoundManager, PlaysTheNamedClipOnceOverWhateverPlays) {
    Create();
    SoundManager::PlayAudio(Audio::ExitButton);
    SoundManager::PlayAudio(Audio::PlayButton);
    SoundManager::PlayAudio(Audio::BoardInit);
    SoundManager::PlayAudio(static_cast<Audio>(34));
    SoundManager::PlayAudio(static_cast<Audio>(-1));
    EXPECT_EQ(Effects(),
              (std::vector<std::string>{"_exitButton", "_playButton", "_boardInitialization"}));
}

TEST_F(AppSoundManager, NothingPlaysWithoutAnInstance) {
    SoundManager::PlayAudio(Audio::PopUp);
    SoundManager::PlayDice(3);
    SoundManager::PlayMusic("1_Menu");
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(audio().MusicPlaying);
}

TEST_F(AppSoundManager, LandingClipFollowsTheNumberOfRollingDice) {
    Create();
    for (auto [count, clip] : {std::pair{0, "_diceClips/0"},
                               {1, "_diceClips/0"},
                               {2, "_diceClips/1"},
                               {3, "_diceClips/1"},
                               {4, "_diceClips/2"},
                               {5, "_diceClips/2"}}) {
        SoundManager::PlayDice(count);
        EXPECT_EQ(Effects().back(), clip) << count;
    }
}

TEST(AppSoundManagerLists, ListSoundsNeverDrawTheLastClipOfTheirList) {
    Testing::LiveStore store;
    struct Case {
        Audio sound;
        std::string list;
        SoundManager::ClipCounts counts;
        std::set<std::string> expected;
    };
    const std::vector<Case> cases = {
        {Audio::DiceRoll,
         "_diceRollClips",
         {3, 4, 4, 3},
         {"_diceRollClips/0", "_diceRollClips/1", "_diceRollClips/2"}},
        {Audio::Scratch, "_scratchClips", {3, 4, 4, 3}, {"_scratchClips/0", "_scratchClips/1"}},
        {Audio::Type,
         "_typingClips",
         {3, 4, 4, 3},
         {"_typingClips/0", "_typingClips/1", "_typingClips/2"}},
        // One or two clips always give the first; an empty list is silent.
        {Audio::Type, "_typingClips", {3, 2, 4, 3}, {"_typingClips/0"}},
        {Audio::DiceRoll, "_diceRollClips", {3, 4, 1, 3}, {"_diceRollClips/0"}},
        {Audio::Scratch, "_scratchClips", {0, 4, 4, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " of " + std::to_string(c.counts.TypingClips));
        Harness local;
        local.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(c.counts, &store.Store());
        for (int i = 0; i < 300; ++i) {
            SoundManager::PlayAudio(c.sound);
        }
        const auto& played = Testing::AudioOf(local).Effects;
        EXPECT_EQ(std::set<std::string>(played.begin(), played.end()), c.expected);
    }
}

TEST_F(AppSoundManager, AScratchStrokeIsDroppedWhileAnotherSoundPlays) {
    Create();
    SoundManager::PlayAudio(Audio::PopUp);
    SoundManager::PlayScratch(true);
    EXPECT_EQ(Effects().size(), 1u);
    audio().FinishEffects();
    SoundManager::PlayScratch(true);
    SoundManager::PlayScratch(false);  // the left stroke still sounds
    audio().FinishEffects();
    SoundManager::PlayScratch(false);
    EXPECT_EQ(Effects(),
              (std::vector<std::string>{"_popUp", "_scratchClips/0", "_scratchClips/1"}));
}

TEST_F(AppSoundManager, SwitchesAreReadAtEveryRequest) {
    Create();
    store.Settings().IsSoundsOn = false;
    SoundManager::PlayAudio(Audio::PopUp);
    SoundManager::PlayDice(2);
    SoundManager::PlayScratch(true);
    harness.LoadScene("1_Menu");
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(audio().MusicPlaying) << "effects off leaves the menu music";

    store.Settings().IsSoundsOn = true;
    SoundManager::PlayAudio(Audio::PopUp);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"_popUp"}));

    store.Settings().IsMusicOn = false;
    harness.LoadScene("2_Game");
    harness.LoadScene("1_Menu");
    EXPECT_FALSE(audio().MusicPlaying) << "music off keeps the menu silent";
    EXPECT_EQ(audio().MusicStarted.size(), 1u);
}

TEST_F(AppSoundManager, MusicPlaysInTheMenuOnly) {
    Create();
    harness.LoadScene("1_Menu");
    EXPECT_EQ(audio().MusicStarted, (std::vector<std::string>{"_musicSourceHome"}));
    harness.LoadScene("0_SplashScreen");
    EXPECT_FALSE(audio().MusicPlaying);
    harness.LoadScene("1_Menu");
    harness.LoadScene("2_Game");
    EXPECT_FALSE(audio().MusicPlaying);
    SoundManager::PlayMusic("2_Game");
    EXPECT_FALSE(audio().MusicPlaying);
    SoundManager::PlayMusic("1_Menu");
    SoundManager::StopMusic("2_Game");
    EXPECT_TRUE(audio().MusicPlaying);
    SoundManager::StopMusic("1_Menu");
    EXPECT_FALSE(audio().MusicPlaying);
}

TEST_F(AppSoundManager, EachSceneKeepsOnlyTheClipDataItNeeds) {
    Create();
    const std::vector<std::string> shared = {"_exitButton",  "_leave",       "_popUp",
                                             "_diceClips/0", "_diceClips/1", "_diceClips/2"};
    const std::vector<std::string> menu = {"_sevenUpWin", "_generateScratch", "_playButton",
                                           "_ruleSwitch", "_scratchClips/2",  "_typingClips/3"};
    const std::vector<std::string> match = {"_chatOpponent",    "_diceLockOpponent",
                                            "_rollButton",      "_info",
                                            "_diceRollClips/0", "_diceRollClips/3"};
    auto expectLoaded = [this](const std::vector<std::string>& clips, bool loaded) {
        for (const std::string& clip : clips) {
            EXPECT_EQ(Loaded(clip), loaded) << clip;
        }
    };
    expectLoaded(shared, true);
    expectLoaded(menu, false);

    harness.LoadScene("2_Game");
    expectLoaded(match, true);
    expectLoaded(menu, false);
    harness.LoadScene("1_Menu");
    expectLoaded(menu, true);
    expectLoaded(match, false);
    harness.LoadScene("0_SplashScreen");  // the splash changes nothing but the music
    expectLoaded(menu, true);
    expectLoaded(shared, true);
    EXPECT_EQ(audio().Loaded.size(), shared.size() + 14 + 3 + 4);
}

TEST(AppSoundManifest, CountsTheClipsOfEachList) {
    auto manifest = SoundManifest::Parse(
        R"({"_exitButton": "exit.wav", "_scratchClips": ["a.wav", "b.wav", "c.wav"],
            "_typingClips": [], "_diceRollClips": ["r.wav"], "_diceClips": ["0", "1", "2"]})");
    ASSERT_TRUE(manifest) << manifest.Error();
    const auto counts = SoundManager::ClipCounts::From(manifest.Value());
    EXPECT_EQ(counts.ScratchClips, 3);
    EXPECT_EQ(counts.TypingClips, 0);
    EXPECT_EQ(counts.DiceRollClips, 1);
    EXPECT_EQ(counts.DiceClips, 3);
    EXPECT_EQ(manifest.Value().Files("_exitButton"), (std::vector<std::string>{"exit.wav"}));

    for (const char* bad : {"[]", "{\"_a\": 3}", "{\"_a\": [1]}", "{"}) {
        EXPECT_FALSE(SoundManifest::Parse(bad)) << bad;
    }
    EXPECT_EQ(SoundManifest::Parse("{").Error(),
              "not valid JSON: syntax error at byte 2 while parsing object key - unexpected end "
              "of input; expected string literal");
    EXPECT_EQ(SoundManifest::Parse(std::string(100000, '[')).Error(),
              "nested deeper than 64 levels at byte 65");
    EXPECT_FALSE(SoundManifest::Load("/nonexistent"));
}

}  // namespace
}  // namespace Tesk::App
