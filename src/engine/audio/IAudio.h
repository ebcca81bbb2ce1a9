#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Tesk::Engine {

/// What sound needs of the platform: clips named as the sound manifest names them, whose data
/// can be loaded and released, one effects player that overlaps one-shots, and one looping
/// music player. The SDL backend plays through the sound card (silently when there is none);
/// the null audio records what was asked, for tests.
class IAudio {
public:
    virtual ~IAudio() = default;

    /// Loads a clip's data into memory; false when no such clip exists or it cannot be read.
    virtual bool LoadClip(std::string_view clip) = 0;
    /// Releases a clip's data; playing it afterwards loads it again first.
    virtual void UnloadClip(std::string_view clip) = 0;
    virtual bool IsClipLoaded(std::string_view clip) const = 0;

    /// Plays a clip once on the effects player, over whatever already plays.
    virtual void PlayEffect(std::string_view clip) = 0;
    /// Whether any effect is still sounding.
    virtual bool IsEffectPlaying() const = 0;

    /// Starts a clip looping on the music player (restarting it if it already plays).
    virtual void PlayMusic(std::string_view clip) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
};

/// Audio that plays nothing: it remembers what was loaded and asked for. An effect counts as
/// playing until `FinishEffects` is called, so tests decide when a sound has ended.
class NullAudio : public IAudio {
public:
    std::vector<std::string> Effects;
    std::vector<std::string> MusicStarted;
    std::set<std::string, std::less<>> Loaded;
    bool MusicPlaying = false;
    bool EffectPlaying = false;

    bool LoadClip(std::string_view clip) override {
        Loaded.emplace(clip);
        return true;
    }
    void UnloadClip(std::string_view clip) override {
        if (auto it = Loaded.find(clip); it != Loaded.end()) {
            Loaded.erase(it);
        }
    }
    bool IsClipLoaded(std::string_view clip) const override { return Loaded.contains(clip); }
    void PlayEffect(std::string_view clip) override {
        Effects.emplace_back(clip);
        EffectPlaying = true;
    }
    bool IsEffectPlaying() const override { return EffectPlaying; }
    void PlayMusic(std::string_view clip) override {
        MusicStarted.emplace_back(clip);
        MusicPlaying = true;
    }
    void StopMusic() override { MusicPlaying = false; }
    bool IsMusicPlaying() const override { return MusicPlaying; }

    void FinishEffects() { EffectPlaying = false; }
};

}  // namespace Tesk::Engine
