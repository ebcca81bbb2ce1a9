#include "engine/render/NullRenderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Tesk::Engine {

bool NullRenderer::AddSprite(const std::string& name, std::span<const uint8_t> svg) {
    // Enough to tell a picture from anything else without drawing it.
    const std::string_view text(reinterpret_cast<const char*>(svg.data()), svg.size());
    if (text.find("<svg") == std::string_view::npos) {
        return false;
    }
    _sprites[name] = {svg.begin(), svg.end()};
    return true;
}

const std::vector<uint8_t>* NullRenderer::SpriteBytes(const std::string& name) const {
    const auto it = _sprites.find(name);
    return it != _sprites.end() ? &it->second : nullptr;
}

void NullRenderer::Render(const DrawList& list, Vec2 /*canvasSize*/) {
    ++Frames;
    for (const DrawList::Item& item : list.Items()) {
        switch (item.What) {
            case DrawList::Kind::Quad: {
                const QuadDraw& q = list.QuadAt(item);
                ++(q.Sprite.empty() && q.TextureHandle == 0 ? Rects : Images);
                break;
            }
            case DrawList::Kind::Text:
                ++Texts;
                break;
            case DrawList::Kind::Mesh:
                ++Meshes;
                break;
            case DrawList::Kind::PushClip:
            case DrawList::Kind::PopClip:
                ++Clips;
                break;
        }
    }
    Last = list;
}

TextureId NullRenderer::CreateTexture(int32_t width, int32_t height,
                                      std::span<const uint8_t> rgba) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!rgba.empty() && rgba.size() != bytes) {
        return 0;
    }
    TextureData data{width, height, std::vector<uint8_t>(bytes, 0), 0};
    std::copy(rgba.begin(), rgba.end(), data.Rgba.begin());
    const TextureId id = _next++;
    _textures.emplace(id, std::move(data));
    return id;
}

bool NullRenderer::UpdateTexture(TextureId texture, const PixelRegion& region,
                                 std::span<const uint8_t> rgba) {
    const auto it = _textures.find(texture);
    if (it == _textures.end() ||
        !RegionFits(region, it->second.Width, it->second.Height, rgba.size())) {
        return false;
    }
    TextureData& t = it->second;
    const size_t row = static_cast<size_t>(region.Width) * 4;
    for (int32_t y = 0; y < region.Height; ++y) {
        const size_t at = (static_cast<size_t>(region.Y + y) * static_cast<size_t>(t.Width) +
                           static_cast<size_t>(region.X)) *
                          4;
        std::memcpy(t.Rgba.data() + at, rgba.data() + static_cast<size_t>(y) * row, row);
    }
    ++t.Updates;
    return true;
}

void NullRenderer::ReleaseTexture(TextureId texture) {
    _textures.erase(texture);
}

const NullRenderer::TextureData* NullRenderer::Texture(TextureId texture) const {
    const auto it = _textures.find(texture);
    return it != _textures.end() ? &it->second : nullptr;
}

}  // namespace Tesk::Engine
