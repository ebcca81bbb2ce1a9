#include "backend-sdl/FrameComposer.h"

#include <cstring>
#include <optional>
#include <utility>

#include "backend-sdl/SoftwareBlit.h"

namespace Tesk::Sdl {

FrameComposer::FrameComposer(SDL_Renderer& renderer, const TextureRegistry& textures,
                             SdlExecutor& sdl)
    : _renderer(&renderer), _textures(&textures), _sdl(&sdl) {}

FrameComposer::~FrameComposer() {
    for (auto& [key, frame] : _composed) {
        SDL_DestroyTexture(frame.Texture);
    }
}

std::string FrameComposer::KeyOf(const SpriteCache::Sprite& picture, uint32_t version,
                                 const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                                 const std::vector<SDL_Rect>& targets) {
    std::string key;
    key.reserve(32 + 32 * sources.size());
    auto add = [&key](int64_t n) { key.append(std::to_string(n)).push_back(','); };
    add(reinterpret_cast<intptr_t>(picture.Texture));
    add(version);
    add(whole.w);
    add(whole.h);
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const SDL_Rect& r : {sources[i], targets[i]}) {
            add(r.x);
            add(r.y);
            add(r.w);
            add(r.h);
        }
    }
    return key;
}

SDL_Texture* FrameComposer::Compose(const SpriteCache::Sprite& picture, Engine::TextureId handle,
                                    uint32_t version, const SDL_Rect& whole,
                                    const std::vector<SDL_Rect>& sources,
                                    const std::vector<SDL_Rect>& targets, bool byHand) {
    std::string key = KeyOf(picture, version, whole, sources, targets);
    if (auto it = _composed.find(key); it != _composed.end()) {
        it->second.LastUsed = _frameNumber;
        return it->second.Texture;
    }
    // Drawn piece by piece till it keeps a size for two frames.
    _askedNow.insert(key);
    if (!_askedBefore.contains(key)) {
        return nullptr;
    }
    SDL_Texture* frame = byHand ? ComposeByHand(picture, handle, whole, sources, targets) : nullptr;
    if (frame == nullptr) {
        frame = ComposeBySdl(picture, whole, sources, targets);
    }
    if (frame != nullptr) {
        _composed.emplace(std::move(key), Composed{frame, _frameNumber});
    }
    return frame;
}

SDL_Texture* FrameComposer::ComposeBySdl(const SpriteCache::Sprite& picture, const SDL_Rect& whole,
                                         const std::vector<SDL_Rect>& sources,
                                         const std::vector<SDL_Rect>& targets) {
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, whole.w, whole.h);
    if (frame == nullptr) {
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, frame);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The pieces do not overlap: copied as they are, the frame then blends as they would.
    SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.Texture, 255);
    for (size_t i = 0; i < sources.size(); ++i) {
        SDL_RenderCopy(_renderer, picture.Texture, &sources[i], &targets[i]);
    }
    SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_renderer, previous);
    // A change of target resets the clip: the next command sets its own again.
    _sdl->ForgetClip();
    return frame;
}

SDL_Texture* FrameComposer::ComposeByHand(const SpriteCache::Sprite& picture,
                                          Engine::TextureId handle, const SDL_Rect& whole,
                                          const std::vector<SDL_Rect>& sources,
                                          const std::vector<SDL_Rect>& targets) {
    const TextureReader reader(handle != 0 ? nullptr : picture.Texture);
    const std::optional<PixelView> view =
        handle != 0 ? _textures->HandlePixels(handle) : reader.View();
    if (!view) {
        return nullptr;
    }
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, whole.w, whole.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (frame == nullptr || SDL_LockTexture(frame, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(frame);
        return nullptr;
    }
    PixelTarget target;
    target.Pixels = static_cast<uint8_t*>(pixels);
    target.Pitch = pitch;
    target.Width = whole.w;
    target.Height = whole.h;
    for (int y = 0; y < whole.h; ++y) {
        std::memset(target.Pixels + static_cast<ptrdiff_t>(y) * pitch, 0,
                    static_cast<size_t>(whole.w) * 4);
    }
    const SDL_Rect all{0, 0, whole.w, whole.h};
    for (size_t i = 0; i < sources.size(); ++i) {
        BlitPicture(target, all, *view, sources[i], targets[i], SDL_Color{255, 255, 255, 255},
                    BlitMode::Replace);
    }
    SDL_UnlockTexture(frame);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
    return frame;
}

void FrameComposer::EndFrame() {
    _askedBefore.swap(_askedNow);
    _askedNow.clear();
    if (++_frameNumber % 60 == 0) {
        DropUnusedFrames();
    }
}

void FrameComposer::DropUnusedFrames() {
    // A popup growing in makes a new size each frame; what no frame drew for two seconds goes.
    std::erase_if(_composed, [this](auto& entry) {
        if (_frameNumber - entry.second.LastUsed <= 120) {
            return false;
        }
        SDL_DestroyTexture(entry.second.Texture);
        return true;
    });
}

}  // namespace Tesk::Sdl
