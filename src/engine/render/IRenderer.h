#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/TextRun.h"

namespace Tesk::Engine {

/// A rectangle of a texture's pixels, rows from the top.
struct PixelRegion {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

/// What drawing needs of the platform: play a frame's draw list, keep textures painted in
/// code, and answer the sizes layout needs (texts, pictures). The SDL backend draws to a
/// window; the null renderer keeps the last list and the textures' pixels, for tests.
/// Coordinates are canvas units (origin bottom left, y up); the backend scales them.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    /// Draws one frame: `list` on a canvas of `canvasSize`.
    virtual void Render(const DrawList& list, Vec2 canvasSize) = 0;

    /// Readies the pictures `list` would draw on a canvas of `canvasSize` (a view not shown
    /// yet), where the platform can do so off the frame; draws nothing.
    virtual void Prepare(const DrawList& /*list*/, Vec2 /*canvasSize*/) {}

    /// A texture of `width` x `height` RGBA pixels (rows from the top; empty: transparent).
    /// 0 when it cannot be made.
    virtual TextureId CreateTexture(int32_t width, int32_t height,
                                    std::span<const uint8_t> rgba) = 0;
    /// Replaces `region` of a texture with `rgba` (the region's pixels, rows from the top).
    /// False for an unknown texture or a region outside it.
    virtual bool UpdateTexture(TextureId texture, const PixelRegion& region,
                               std::span<const uint8_t> rgba) = 0;
    virtual void ReleaseTexture(TextureId texture) = 0;

    /// Makes `svg` (an SVG file's bytes, loaded by the game) the picture of sprite `name`, in
    /// place of the art folder's file of that name: what the asset loader loads is what is drawn.
    /// False, changing nothing, when the bytes are not a picture.
    virtual bool AddSprite(const std::string& name, std::span<const uint8_t> svg);
    /// Forgets a picture given by `AddSprite` (the name falls back to the art folder).
    virtual void RemoveSprite(const std::string& name);

    /// The size a text takes, wrapped at `wrapWidth` (0: no wrapping), in canvas units.
    virtual Vec2 MeasureText(const std::vector<TextRun>& runs, float fontSize,
                             float wrapWidth) const;
    /// A picture's own size in its units (an SVG's view box), if the sprite exists.
    virtual std::optional<Vec2> SpriteSize(const std::string& sprite) const;
};

/// A text's size by rule of thumb (half an em per character, lines of 1.25 em, wrapped at
/// spaces): what headless layouts use when no font is at hand.
Vec2 ApproximateTextSize(const std::vector<TextRun>& runs, float fontSize, float wrapWidth);

/// Whether `region` lies inside a texture of `width` x `height` and `bytes` are its pixels.
bool RegionFits(const PixelRegion& region, int32_t width, int32_t height, size_t bytes);

}  // namespace Tesk::Engine
