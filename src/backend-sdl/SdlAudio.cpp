#include "backend-sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/log/Log.h"
#include "core/util/Json.h"

namespace Tesk::Sdl {
namespace {

constexpr int kChannels = 16;
constexpr int kMusicChannel = 0;

}  // namespace

bool ParseSoundManifest(std::string_view json, std::map<std::string, std::string>& clips) {
    const Expected<nlohmann::json> doc = ParseJsonObject(json);
    if (!doc) {
        return false;
    }
    for (const auto& [field, value] : doc.Value().items()) {
        if (value.is_string()) {
            clips[field] = value.get<std::string>();
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) {
                    return false;
                }
                clips[field + "/" + std::to_string(i)] = value[i].get<std::string>();
            }
        } else {
            return false;
        }
    }
    return true;
}

SdlAudio::SdlAudio(const std::filesystem::path& soundsDir) {
    const std::filesystem::path manifest = soundsDir / "sounds.json";
    std::ifstream in(manifest, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::map<std::string, std::string> clips;
    if (!in || !ParseSoundManifest(text.str(), clips)) {
        Log::Warning("No sounds: the manifest " + manifest.string() + " is missing or unreadable");
    }
    for (auto& [name, file] : clips) {
        _files.emplace(name, soundsDir / file);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        Mix_HaltChannel(-1);
    }
    for (auto& [name, loaded] : _loaded) {
        if (loaded.chunk != nullptr) {
            Mix_FreeChunk(loaded.chunk);
        }
    }
    if (_open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudio::LoadClip(std::string_view clip) {
    if (IsClipLoaded(clip)) {
        return true;
    }
    const auto file = _files.find(clip);
    if (file == _files.end()) {
        return false;
    }
    Loaded loaded;
    if (_open) {
        loaded.chunk = Mix_LoadWAV(file->second.string().c_str());
        if (loaded.chunk == nullptr) {
            Log::Warning("Sound " + file->second.string() +
                         " could not be read: " + Mix_GetError());
            return false;
        }
    } else if (!std::filesystem::exists(file->second)) {
        return false;
    }
    _loaded.emplace(std::string(clip), loaded);
    return true;
}

void SdlAudio::UnloadClip(std::string_view clip) {
    const auto it = _loaded.find(clip);
    if (it == _loaded.end()) {
        return;
    }
    if (it->second.chunk != nullptr) {
        // A chunk must not be freed while a channel still plays it.
        for (int c = 0; c < kChannels; ++c) {
            if (Mix_GetChunk(c) == it->second.chunk) {
                Mix_HaltChannel(c);
            }
        }
        Mix_FreeChunk(it->second.chunk);
    }
    _loaded.erase(it);
}

bool SdlAudio::IsClipLoaded(std::string_view clip) const {
    return _loaded.find(clip) != _loaded.end();
}

Mix_Chunk* SdlAudio::Chunk(std::string_view clip) {
    if (!LoadClip(clip)) {
        return nullptr;
    }
    return _loaded.find(clip)->second.chunk;
}

void SdlAudio::PlayEffect(std::string_view clip) {
    // With every channel busy the newest sound is dropped: it matters least.
    if (Mix_Chunk* chunk = Chunk(clip)) {
        Mix_PlayChannel(-1, chunk, 0);
    }
}

bool SdlAudio::IsEffectPlaying() const {
    if (!_open) {
        return false;
    }
    for (int c = kMusicChannel + 1; c < kChannels; ++c) {
        if (Mix_Playing(c) != 0) {
            return true;
        }
    }
    return false;
}

void SdlAudio::PlayMusic(std::string_view clip) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!_open) {
        _silentMusic = IsClipLoaded(clip);
        return;
    }
    Mix_HaltChannel(kMusicChannel);
    if (chunk != nullptr) {
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
}

void SdlAudio::StopMusic() {
    _silentMusic = false;
    if (_open) {
        Mix_HaltChannel(kMusicChannel);
    }
}

bool SdlAudio::IsMusicPlaying() const {
    return _open ? Mix_Playing(kMusicChannel) != 0 : _silentMusic;
}

}  // namespace Tesk::Sdl
