#include "backend-sdl/TextureRegistry.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/log/Log.h"

namespace Tesk::Sdl {
namespace {

bool AllOpaque(std::span<const uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextureRegistry::TextureRegistry(SDL_Renderer& renderer, std::filesystem::path artDir)
    : _renderer(&renderer), _sprites(renderer, std::move(artDir)) {}

TextureRegistry::~TextureRegistry() {
    for (auto& [id, handle] : _handles) {
        SDL_DestroyTexture(handle.Texture);
    }
}

Engine::TextureId TextureRegistry::Create(int32_t width, int32_t height,
                                          std::span<const uint8_t> rgba) {
    const size_t bytes =
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    if (width <= 0 || height <= 0 || (!rgba.empty() && rgba.size() != bytes)) {
        return 0;
    }
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::Warning(std::string("A texture could not be made: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Handle handle;
    handle.Texture = texture;
    handle.Pixels = {width, height, std::vector<uint8_t>(bytes, 0)};
    std::copy(rgba.begin(), rgba.end(), handle.Pixels.Rgba.begin());
    handle.Opaque = !rgba.empty() && AllOpaque(rgba);
    SDL_UpdateTexture(texture, nullptr, handle.Pixels.Rgba.data(), width * 4);
    const Engine::TextureId id = _nextHandle++;
    _handles.emplace(id, std::move(handle));
    return id;
}

bool TextureRegistry::Update(Engine::TextureId texture, const Engine::PixelRegion& region,
                             std::span<const uint8_t> rgba) {
    const auto it = _handles.find(texture);
    if (it == _handles.end() || !Engine::RegionFits(region, it->second.Pixels.Width,
                                                    it->second.Pixels.Height, rgba.size())) {
        return false;
    }
    Handle& h = it->second;
    const SDL_Rect rect{region.X, region.Y, region.Width, region.Height};
    if (SDL_UpdateTexture(h.Texture, &rect, rgba.data(), region.Width * 4) != 0) {
        return false;
    }
    const size_t row = static_cast<size_t>(region.Width) * 4;
    for (int32_t y = 0; y < region.Height; ++y) {
        const size_t at = (static_cast<size_t>(region.Y + y) * static_cast<size_t>(h.Pixels.Width) +
                           static_cast<size_t>(region.X)) *
                          4;
        std::memcpy(h.Pixels.Rgba.data() + at, rgba.data() + static_cast<size_t>(y) * row, row);
    }
    h.Opaque = h.Opaque ? AllOpaque(rgba) : AllOpaque(h.Pixels.Rgba);
    ++h.Version;
    return true;
}

void TextureRegistry::Release(Engine::TextureId texture) {
    const auto it = _handles.find(texture);
    if (it == _handles.end()) {
        return;
    }
    SDL_DestroyTexture(it->second.Texture);
    _handles.erase(it);
}

bool TextureRegistry::Register(const std::string& name, int width, int height,
                               std::span<const uint8_t> rgba) {
    if (!_sprites.Register(name, width, height, rgba)) {
        return false;
    }
    _rasterImages[name] = RasterImage{width, height, {rgba.begin(), rgba.end()}};
    return true;
}

SpriteCache::Sprite TextureRegistry::Picture(const std::string& sprite, Engine::TextureId handle,
                                             int w, int h, uint32_t& version) {
    version = 0;
    if (_preparing) {
        if (handle == 0 && !sprite.empty()) {
            _sprites.Prepare(sprite, std::max(1, w), std::max(1, h));
        }
        return {};
    }
    if (handle != 0) {
        const auto it = _handles.find(handle);
        if (it == _handles.end()) {
            return {};
        }
        version = it->second.Version;
        return {it->second.Texture, it->second.Pixels.Width, it->second.Pixels.Height,
                it->second.Opaque, it->second.Opaque};
    }
    if (sprite.empty()) {
        return {};
    }
    // Resolved now, every frame, so the cache sees every use and a change of raster (a sprite
    // settling at its drawn size) counts as a change of the picture.
    return _sprites.Get(sprite, std::max(1, w), std::max(1, h));
}

std::optional<Engine::Vec2> TextureRegistry::NativeSize(const std::string& sprite,
                                                        Engine::TextureId handle) {
    if (handle != 0) {
        const auto it = _handles.find(handle);
        if (it == _handles.end()) {
            return std::nullopt;
        }
        return Engine::Vec2(static_cast<float>(it->second.Pixels.Width),
                            static_cast<float>(it->second.Pixels.Height));
    }
    const auto size = _sprites.NativeSize(sprite);
    if (!size) {
        return std::nullopt;
    }
    return Engine::Vec2(size->first, size->second);
}

std::optional<PixelView> TextureRegistry::HandlePixels(Engine::TextureId handle) const {
    const auto it = _handles.find(handle);
    if (it == _handles.end()) {
        return std::nullopt;
    }
    const RasterImage& image = it->second.Pixels;
    return PixelView{image.Rgba.data(), image.Width * 4, image.Width, image.Height, true, false};
}

const RasterImage* TextureRegistry::RasterOf(Engine::TextureId handle,
                                             const std::string& name) const {
    if (handle != 0) {
        const auto it = _handles.find(handle);
        return it != _handles.end() ? &it->second.Pixels : nullptr;
    }
    const auto it = _rasterImages.find(name);
    return it != _rasterImages.end() ? &it->second : nullptr;
}

}  // namespace Tesk::Sdl
