#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "backend-sdl/SoftwareBlit.h"
#include "backend-sdl/SoftwareRaster.h"
#include "backend-sdl/SpriteCache.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// Every picture the renderer draws from: the textures painted in code, reached by the
/// handles it gives out (each kept in memory too, with a version bumped by every update), the
/// named textures registered from code (kept in memory for the meshes drawn by hand), and the
/// sprite cache that holds the art by name. It answers what a draw call's picture is at the
/// size it is drawn, and lends the pixels the software executor reads.
class TextureRegistry {
public:
    TextureRegistry(SDL_Renderer& renderer, std::filesystem::path artDir);
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;
    ~TextureRegistry();

    /// Makes a texture of `width` x `height` from RGBA bytes by row (none: transparent); 0 when
    /// the bytes do not fit or SDL cannot make it.
    Engine::TextureId Create(int32_t width, int32_t height, std::span<const uint8_t> rgba);
    /// Writes RGBA bytes into a region of a handle's texture; false, changing nothing, when the
    /// handle or the region is not one.
    bool Update(Engine::TextureId texture, const Engine::PixelRegion& region,
                std::span<const uint8_t> rgba);
    /// Frees a handle's texture; an unknown handle is ignored.
    void Release(Engine::TextureId texture);
    /// Registers a texture made in code under a sprite name; RGBA bytes by row.
    bool Register(const std::string& name, int width, int height, std::span<const uint8_t> rgba);

    /// The picture of a handle (when not 0) or a sprite drawn `w` x `h` pixels, and its
    /// version; no texture when there is none.
    SpriteCache::Sprite Picture(const std::string& sprite, Engine::TextureId handle, int w, int h,
                                uint32_t& version);
    /// While on, `Picture` readies the sprites asked for (`SpriteCache::Prepare`) and gives
    /// no picture.
    void SetPreparing(bool on) { _preparing = on; }
    /// A handle's pixel size (when not 0), else a sprite's own size, if it has one.
    std::optional<Engine::Vec2> NativeSize(const std::string& sprite, Engine::TextureId handle);
    /// The pixels of a texture made in code.
    std::optional<PixelView> HandlePixels(Engine::TextureId handle) const;
    /// The pixels in memory of a handle (when not 0) or of a texture registered under `name`.
    const RasterImage* RasterOf(Engine::TextureId handle, const std::string& name) const;

    /// The art by name.
    SpriteCache& Sprites() { return _sprites; }

private:
    struct Handle {
        SDL_Texture* Texture = nullptr;
        RasterImage Pixels;
        bool Opaque = false;
        uint32_t Version = 0;
    };

    SDL_Renderer* _renderer;
    SpriteCache _sprites;
    /// Textures registered by name, kept in memory too, for meshes drawn by hand.
    std::map<std::string, RasterImage, std::less<>> _rasterImages;
    std::map<Engine::TextureId, Handle> _handles;
    Engine::TextureId _nextHandle = 1;
    bool _preparing = false;
};

}  // namespace Tesk::Sdl
