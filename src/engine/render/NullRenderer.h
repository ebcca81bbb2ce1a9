#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Engine {

/// A renderer that draws nothing: it keeps the last draw list and counts each kind of item,
/// and holds textures in memory so tests can read what was painted.
class NullRenderer : public IRenderer {
public:
    int32_t Frames = 0;
    int32_t Rects = 0;
    int32_t Images = 0;
    int32_t Texts = 0;
    int32_t Meshes = 0;
    int32_t Clips = 0;
    DrawList Last;

    void Render(const DrawList& list, Vec2 canvasSize) override;
    TextureId CreateTexture(int32_t width, int32_t height, std::span<const uint8_t> rgba) override;
    bool UpdateTexture(TextureId texture, const PixelRegion& region,
                       std::span<const uint8_t> rgba) override;
    void ReleaseTexture(TextureId texture) override;

    struct TextureData {
        int32_t Width = 0;
        int32_t Height = 0;
        std::vector<uint8_t> Rgba;
        int32_t Updates = 0;
    };
    /// A live texture's pixels, or none.
    const TextureData* Texture(TextureId texture) const;
    size_t LiveTextures() const { return _textures.size(); }
    bool AddSprite(const std::string& name, std::span<const uint8_t> svg) override;
    void RemoveSprite(const std::string& name) override { _sprites.erase(name); }
    /// The bytes given for a sprite, if any.
    const std::vector<uint8_t>* SpriteBytes(const std::string& name) const;

private:
    std::map<TextureId, TextureData> _textures;
    std::map<std::string, std::vector<uint8_t>, std::less<>> _sprites;
    TextureId _next = 1;
};

}  // namespace Tesk::Engine
