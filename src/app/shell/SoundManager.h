#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "app/shell/SceneSingleton.h"
#include "engine/signal/Signal.h"

namespace Tesk::Engine {
class IAudio;
class Scene;
}  // namespace Tesk::Engine

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

class SoundManifest;

/// Plays every sound effect of the app and the menu music, reached through class-level
/// operations by naming a sound. A run-long object: a later copy destroys itself. It reads
/// the sound switches of the settings record at every request, and on each scene change
/// keeps in memory only the clip data the new scene needs.
///
/// Clips are named for the audio backend as the sound manifest names its fields: a single
/// clip by its field ("_exitButton"), an entry of a clip list by the list's field, a slash
/// and its index ("_diceRollClips/2"), the menu music by "_musicSourceHome".
class SoundManager : public SceneSingleton<SoundManager> {
public:
    /// The named sounds; the list sounds play a random clip of their list.
    enum class Audio : int32_t {
        SevenUpWin = 0,
        SevenUpRollButton = 1,
        SevenUpSelect = 2,
        ScratchWin = 3,
        Spin = 4,
        SpinButton = 5,
        LeaveMiniGame = 6,
        GenerateScratch = 7,
        ChatOpponent = 8,
        ChatPlayer = 9,
        BoardInit = 10,
        ScoreSelect = 11,
        ScoreSelectFX = 12,
        DiceRelease = 13,
        DiceLockPlayer = 14,
        DiceLockOpponent = 15,
        ExitButton = 16,
        Leave = 17,
        RollButton = 18,
        YouLose = 19,
        YouWin = 20,
        AvatarSelect = 21,
        PopUp = 22,
        SelectDice = 23,
        SelectDiceBuy = 24,
        CoinUp = 25,
        CoinDown = 26,
        DifficultySelect = 27,
        RuleSwitch = 28,
        DiceRoll = 29,
        Scratch = 30,
        Type = 31,
        Info = 32,
        PlayButton = 33,
    };

    /// How many clips each list holds.
    struct ClipCounts {
        int32_t ScratchClips = 0;
        int32_t TypingClips = 0;
        int32_t DiceRollClips = 0;
        int32_t DiceClips = 0;

        /// The counts the manifest lists.
        static ClipCounts From(const SoundManifest& manifest);
    };

    static constexpr std::string_view kScratchClips = "_scratchClips";
    static constexpr std::string_view kTypingClips = "_typingClips";
    static constexpr std::string_view kDiceRollClips = "_diceRollClips";
    static constexpr std::string_view kDiceClips = "_diceClips";
    static constexpr std::string_view kMenuMusic = "_musicSourceHome";

    /// Plays by the settings of `store` (silent without one).
    explicit SoundManager(ClipCounts counts, const Save::SaveGame* store = nullptr)
        : _counts(counts), _store(store) {}

    /// The run's sound manager, or none.
    static SoundManager* Instance() { return Registered(); }

    /// Plays a named sound once, over whatever plays, when sound effects are on.
    static void PlayAudio(Audio audioType);
    /// The landing sound for `count` rolling dice.
    static void PlayDice(int32_t count);
    /// One scratching stroke; dropped while any effect still sounds.
    static void PlayScratch(bool left);
    /// Starts the menu music when music is on and `scene` is the menu.
    static void PlayMusic(std::string_view scene);
    /// Stops the menu music when `scene` is the menu.
    static void StopMusic(std::string_view scene);

    /// The backend's name of entry `index` of a clip list.
    static std::string ListClip(std::string_view list, int32_t index);

protected:
    void Init() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnActiveSceneChanged(const Engine::Scene& next);
    int32_t CountOf(std::string_view list) const;
    /// Loads (or releases) the data of the named single clips and of every clip of the lists.
    void SetLoaded(std::span<const Audio> sounds, std::span<const std::string_view> lists,
                   bool loaded);
    void SetClipLoaded(std::string_view clip, bool loaded);
    Engine::IAudio& Player() const;
    static bool SoundsOn();
    static bool MusicOn();

    ClipCounts _counts;
    const Save::SaveGame* _store;
    Connection _sceneChanged;
};

}  // namespace Tesk::App
