#include "app/shell/SoundManager.h"

#include <array>

#include "app/shell/SceneNames.h"
#include "app/shell/SoundManifest.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"

namespace Tesk::App {
namespace {

using Audio = SoundManager::Audio;

/// What a named sound plays: one clip, or a random clip of a list.
struct Source {
    std::string_view field;
    bool list = false;
};

constexpr std::array<Source, 34> kSources{{
    {"_sevenUpWin"},
    {"_sevenUpRollButton"},
    {"_sevenUpSelect"},
    {"_scratchWin"},
    {"_spin"},
    {"_spinButton"},
    {"_leaveMiniGame"},
    {"_generateScratch"},
    {"_chatOpponent"},
    {"_chatPlayer"},
    {"_boardInitialization"},
    {"_scoreSelect"},
    {"_scoreSelectFX"},
    {"_diceRelease"},
    {"_diceLockPlayer"},
    {"_diceLockOpponent"},
    {"_exitButton"},
    {"_leave"},
    {"_rollButton"},
    {"_youLose"},
    {"_youWin"},
    {"_avatarSelect"},
    {"_popUp"},
    {"_selectDice"},
    {"_selectDiceBuy"},
    {"_coinUp"},
    {"_coinDown"},
    {"_difficultySelect"},
    {"_ruleSwitch"},
    {SoundManager::kDiceRollClips, true},
    {SoundManager::kScratchClips, true},
    {SoundManager::kTypingClips, true},
    {"_info"},
    {"_playButton"},
}};

const Source* SourceOf(Audio audio) {
    const auto index = static_cast<int32_t>(audio);
    if (index < 0 || index >= static_cast<int32_t>(kSources.size())) {
        return nullptr;
    }
    return &kSources[static_cast<size_t>(index)];
}

// Only the menu needs these; a match releases their data.
constexpr std::array kMenuSounds{Audio::SevenUpWin,
                                 Audio::SevenUpRollButton,
                                 Audio::SevenUpSelect,
                                 Audio::ScratchWin,
                                 Audio::Spin,
                                 Audio::SpinButton,
                                 Audio::LeaveMiniGame,
                                 Audio::GenerateScratch,
                                 Audio::PlayButton,
                                 Audio::AvatarSelect,
                                 Audio::CoinUp,
                                 Audio::CoinDown,
                                 Audio::DifficultySelect,
                                 Audio::RuleSwitch};
constexpr std::array kMenuLists{SoundManager::kScratchClips, SoundManager::kTypingClips};
// Only a match needs these; the menu releases their data.
constexpr std::array kMatchSounds{
    Audio::ChatOpponent,  Audio::ChatPlayer,  Audio::BoardInit,      Audio::ScoreSelect,
    Audio::ScoreSelectFX, Audio::DiceRelease, Audio::DiceLockPlayer, Audio::DiceLockOpponent,
    Audio::RollButton,    Audio::YouLose,     Audio::YouWin,         Audio::SelectDice,
    Audio::SelectDiceBuy, Audio::Info};
constexpr std::array kMatchLists{SoundManager::kDiceRollClips};
// Every scene uses these, so they stay loaded for the whole run.
constexpr std::array kSharedSounds{Audio::ExitButton, Audio::Leave, Audio::PopUp};
constexpr std::array kSharedLists{SoundManager::kDiceClips};

}  // namespace

SoundManager::ClipCounts SoundManager::ClipCounts::From(const SoundManifest& manifest) {
    return {manifest.Count(kScratchClips), manifest.Count(kTypingClips),
            manifest.Count(kDiceRollClips), manifest.Count(kDiceClips)};
}

std::string SoundManager::ListClip(std::string_view list, int32_t index) {
    return std::string(list) + "/" + std::to_string(index);
}

void SoundManager::Init() {
    SetLoaded(kSharedSounds, kSharedLists, true);
}

void SoundManager::OnEnable() {
    if (!IsRegisteredInstance()) {
        return;
    }
    _sceneChanged = GetWorld().ActiveSceneChanged.Connect(
        [this](const Engine::Scene&, const Engine::Scene& next) { OnActiveSceneChanged(next); });
}

void SoundManager::OnDisable() {
    _sceneChanged.Disconnect();
}

void SoundManager::PlayAudio(Audio audioType) {
    const Source* source = SourceOf(audioType);
    SoundManager* self = Registered();
    if (source == nullptr || self == nullptr || !SoundsOn()) {
        return;
    }
    Engine::IAudio& player = self->Player();
    if (!source->list) {
        player.PlayEffect(source->field);
        return;
    }
    const int32_t count = self->CountOf(source->field);
    if (count <= 0) {
        return;
    }
    // The upper bound leaves out the last clip of every list: it is never drawn.
    const int32_t index = self->GetEngine().GetRandom().Range(0, count - 1);
    player.PlayEffect(ListClip(source->field, index));
}

void SoundManager::PlayDice(int32_t count) {
    SoundManager* self = Registered();
    if (self == nullptr || !SoundsOn()) {
        return;
    }
    const int32_t entry = count < 2 ? 0 : count < 4 ? 1 : 2;
    if (entry < self->_counts.DiceClips) {
        self->Player().PlayEffect(ListClip(kDiceClips, entry));
    }
}

void SoundManager::PlayScratch(bool left) {
    SoundManager* self = Registered();
    if (self == nullptr || self->Player().IsEffectPlaying() || !SoundsOn()) {
        return;
    }
    const int32_t entry = left ? 0 : 1;
    if (entry < self->_counts.ScratchClips) {
        self->Player().PlayEffect(ListClip(kScratchClips, entry));
    }
}

void SoundManager::PlayMusic(std::string_view scene) {
    SoundManager* self = Registered();
    if (self != nullptr && MusicOn() && scene == kMenuSceneName) {
        self->Player().PlayMusic(kMenuMusic);
    }
}

void SoundManager::StopMusic(std::string_view scene) {
    SoundManager* self = Registered();
    if (self != nullptr && scene == kMenuSceneName) {
        self->Player().StopMusic();
    }
}

void SoundManager::OnActiveSceneChanged(const Engine::Scene& next) {
    if (next.Name() == kGameSceneName) {
        SetLoaded(kMenuSounds, kMenuLists, false);
        SetLoaded(kMatchSounds, kMatchLists, true);
        StopMusic(kMenuSceneName);
    } else if (next.Name() == kMenuSceneName) {
        SetLoaded(kMenuSounds, kMenuLists, true);
        SetLoaded(kMatchSounds, kMatchLists, false);
        PlayMusic(kMenuSceneName);
    } else {
        StopMusic(kMenuSceneName);
    }
}

int32_t SoundManager::CountOf(std::string_view list) const {
    if (list == kScratchClips) {
        return _counts.ScratchClips;
    }
    if (list == kTypingClips) {
        return _counts.TypingClips;
    }
    if (list == kDiceRollClips) {
        return _counts.DiceRollClips;
    }
    return list == kDiceClips ? _counts.DiceClips : 0;
}

void SoundManager::SetLoaded(std::span<const Audio> sounds, std::span<const std::string_view> lists,
                             bool loaded) {
    for (Audio sound : sounds) {
        SetClipLoaded(SourceOf(sound)->field, loaded);
    }
    for (std::string_view list : lists) {
        for (int32_t i = 0; i < CountOf(list); ++i) {
            SetClipLoaded(ListClip(list, i), loaded);
        }
    }
}

void SoundManager::SetClipLoaded(std::string_view clip, bool loaded) {
    Engine::IAudio& player = Player();
    if (player.IsClipLoaded(clip) == loaded) {
        return;
    }
    if (!loaded) {
        player.UnloadClip(clip);
    } else if (!player.LoadClip(clip)) {
        Log::Warning("Sound clip " + std::string(clip) + " could not be loaded");
    }
}

Engine::IAudio& SoundManager::Player() const {
    return GetEngine().GetAudio();
}

bool SoundManager::SoundsOn() {
    const SoundManager* self = Registered();
    return self != nullptr && self->_store != nullptr && self->_store->SettingsData().IsSoundsOn;
}

bool SoundManager::MusicOn() {
    const SoundManager* self = Registered();
    return self != nullptr && self->_store != nullptr && self->_store->SettingsData().IsMusicOn;
}

}  // namespace Tesk::App
