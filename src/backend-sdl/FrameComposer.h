#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend-sdl/SdlExecutor.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextureRegistry.h"

namespace Tesk::Sdl {

/// Composes the pieces of a nine-slice frame once into one picture of the frame's exact pixel
/// size, so it is copied unscaled: a partial redraw then cuts it exactly as a full one draws
/// it, instead of growing each dirty rectangle over every stretched piece it touches. A frame
/// is composed only once it keeps its size for two frames (a popup growing in has a new size
/// every frame, and each of those frames is redrawn anyway); composed frames are kept by their
/// picture, version and piece layout, and dropped when no frame drew them for two seconds.
class FrameComposer {
public:
    FrameComposer(SDL_Renderer& renderer, const TextureRegistry& textures, SdlExecutor& sdl);
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;
    ~FrameComposer();

    /// The frame of `picture`'s pieces (`sources` placed at `targets`, relative to `whole`);
    /// null while it has not kept its size for two frames or cannot be made. `byHand` composes
    /// it by our own blits into a texture they read; else (or when the picture cannot be
    /// read) SDL draws it into a texture target.
    SDL_Texture* Compose(const SpriteCache::Sprite& picture, Engine::TextureId handle,
                         uint32_t version, const SDL_Rect& whole,
                         const std::vector<SDL_Rect>& sources, const std::vector<SDL_Rect>& targets,
                         bool byHand);
    /// Ages the frames; called once per frame.
    void EndFrame();

private:
    struct Composed {
        SDL_Texture* Texture = nullptr;
        int64_t LastUsed = 0;
    };

    static std::string KeyOf(const SpriteCache::Sprite& picture, uint32_t version,
                             const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                             const std::vector<SDL_Rect>& targets);
    SDL_Texture* ComposeBySdl(const SpriteCache::Sprite& picture, const SDL_Rect& whole,
                              const std::vector<SDL_Rect>& sources,
                              const std::vector<SDL_Rect>& targets);
    /// Composes a frame's pieces by hand into a texture the hand-written blits read; null when
    /// the picture cannot be read.
    SDL_Texture* ComposeByHand(const SpriteCache::Sprite& picture, Engine::TextureId handle,
                               const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                               const std::vector<SDL_Rect>& targets);
    void DropUnusedFrames();

    SDL_Renderer* _renderer;
    const TextureRegistry* _textures;
    SdlExecutor* _sdl;
    /// Composed frames by their source picture, version and piece layout.
    std::unordered_map<std::string, Composed> _composed;
    /// Frames asked for but not composed yet, this frame and the one before.
    std::unordered_set<std::string> _askedNow;
    std::unordered_set<std::string> _askedBefore;
    int64_t _frameNumber = 0;
};

}  // namespace Tesk::Sdl
