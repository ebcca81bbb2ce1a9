#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace Tesk::Sdl {

/// Rows of 32-bit pixels to read.
struct PixelView {
    const uint8_t* Pixels = nullptr;
    int Pitch = 0;
    int Width = 0;
    int Height = 0;
    /// Bytes R, G, B, A in memory (a texture made in code); else SDL's ARGB8888 words.
    bool RgbaBytes = false;
    /// Scaled by filtering the four nearest texels (SDL's linear scale mode), else by the
    /// nearest one.
    bool Smooth = false;
};

/// Rows of 32-bit pixels to write: SDL's ARGB8888 or RGB888 words (red at bit 16).
struct PixelTarget {
    uint8_t* Pixels = nullptr;
    int Pitch = 0;
    int Width = 0;
    int Height = 0;
};

/// What a blit does with the pixels under it.
enum class BlitMode : uint8_t {
    /// Source over the target by the source's alpha (after the tint's).
    Blend,
    /// The source's pixels replace the target's, alpha and all (composing a picture).
    Replace,
};

/// Copies the `source` part of `from` onto the `dest` rectangle of `to`, scaled to it by the
/// nearest texel or filtered (`PixelView::Smooth`), tinted by `tint` (colour and alpha, 255
/// keeps a channel; a replacing blit ignores it), within `clip`. Texels are sampled from the
/// whole of `dest` whatever the clip, so drawing a part of a picture gives exactly the pixels
/// drawing all of it gives there: partial redraws may cut scaled pictures anywhere. Tinting,
/// filtering and blending follow SDL's arithmetic for straight alpha, several times faster
/// than SDL's software path for tinted, faded or scaled pictures.
void BlitPicture(const PixelTarget& to, const SDL_Rect& clip, const PixelView& from,
                 const SDL_Rect& source, const SDL_Rect& dest, SDL_Color tint, BlitMode mode);

/// Blends `count` ARGB words of `from` over `to` by their alpha after the tint's, as
/// `BlitPicture` blends (four pixels at a time where the processor can).
void BlendSpan(uint32_t* to, const uint32_t* from, int count, const SDL_Color& tint);

/// Sets the `rect` of `to` within `clip` to `pixel`. SDL's own fill streams past the cache,
/// so the pictures drawn over a freshly filled background then wait for memory.
void FillSolid(const PixelTarget& to, const SDL_Rect& clip, const SDL_Rect& rect, uint32_t pixel);

/// Blends `color` over the `rect` of `to` within `clip`, as SDL blends a filled rectangle
/// (several times faster than SDL's software fill).
void BlendFill(const PixelTarget& to, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color);

/// The target of a surface of ARGB8888 or RGB888 pixels; none for other formats.
/// The surface must be locked (if it needs locking) while the target is written.
std::optional<PixelTarget> TargetOf(SDL_Surface& surface);

/// A texture with the surface's pixels. With the software renderer it is a streaming ARGB8888
/// texture, whose pixels `TextureReader` reads in place for the hand-written blits; other
/// renderers get SDL's own. Null on failure (SDL's error says why).
SDL_Texture* MakePictureTexture(SDL_Renderer& renderer, SDL_Surface& surface);

/// Reads a texture's pixels in place while it lives: only textures made by
/// `MakePictureTexture` for the software renderer can be read.
class TextureReader {
public:
    explicit TextureReader(SDL_Texture* texture);
    ~TextureReader();
    TextureReader(const TextureReader&) = delete;
    TextureReader& operator=(const TextureReader&) = delete;

    /// The pixels, if this texture can be read.
    const std::optional<PixelView>& View() const { return _view; }
    /// Whether `texture` is of the kind a reader reads, without locking it.
    static bool Readable(SDL_Texture* texture);

private:
    SDL_Texture* _texture = nullptr;
    std::optional<PixelView> _view;
};

}  // namespace Tesk::Sdl
