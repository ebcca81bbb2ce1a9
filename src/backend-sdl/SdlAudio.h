#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/IAudio.h"

struct Mix_Chunk;

namespace Tesk::Sdl {

/// Sound through SDL_mixer. Clips are named by the sound manifest (`sounds.json` in the
/// sounds folder): a field that names one file is a clip of that name ("_popUp"); a field
/// that names a list gives one clip per entry, "field/index" ("_diceRollClips/2", as the sound
/// manager asks for them).
///
/// Effects play on channels 1 to 15 and overlap; music loops on channel 0, which effects
/// never take. Without a sound device the audio goes silent after one warning: clips still
/// load (so the game's bookkeeping holds) but nothing sounds.
class SdlAudio : public Engine::IAudio {
public:
    /// Opens the device and reads the manifest of `soundsDir`.
    explicit SdlAudio(const std::filesystem::path& soundsDir);
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override;

    bool LoadClip(std::string_view clip) override;
    void UnloadClip(std::string_view clip) override;
    bool IsClipLoaded(std::string_view clip) const override;
    void PlayEffect(std::string_view clip) override;
    bool IsEffectPlaying() const override;
    void PlayMusic(std::string_view clip) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;

    /// Whether a sound device is open.
    bool IsAudible() const { return _open; }
    /// Every clip name of the manifest, with its file.
    const std::map<std::string, std::filesystem::path, std::less<>>& Clips() const {
        return _files;
    }

private:
    struct Loaded {
        /// None while silent.
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* Chunk(std::string_view clip);

    bool _open = false;
    bool _silentMusic = false;
    std::map<std::string, std::filesystem::path, std::less<>> _files;
    std::map<std::string, Loaded, std::less<>> _loaded;
};

/// Reads a sound manifest's text into clip name → file name; false for text that is not a
/// JSON object of strings and string lists.
bool ParseSoundManifest(std::string_view json, std::map<std::string, std::string>& clips);

}  // namespace Tesk::Sdl
