#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend-sdl/Letterbox.h"
#include "backend-sdl/SpriteCache.h"
#include "backend-sdl/TextRenderer.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// A colour channel as SDL's byte.
inline Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// A colour as SDL's bytes.
inline SDL_Color ColorBytes(const Engine::Color& c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

/// Whether two rectangles are the same to the pixel.
inline bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

/// Whether two colours are exactly equal.
inline bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// Whether two rectangles share a pixel.
inline bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// The smallest rectangle holding both.
inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Whether `inner` lies wholly within `outer`.
inline bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

/// Names a command across frames: who drew it and its place among that source's commands.
struct CommandKey {
    const void* Source = nullptr;
    uint32_t Part = 0;
    bool operator==(const CommandKey&) const = default;
};

/// Hashes a command's key, to match a frame's commands with the last frame's.
struct CommandKeyHash {
    size_t operator()(const CommandKey& k) const {
        return std::hash<const void*>()(k.Source) ^
               (static_cast<size_t>(k.Part) * 0x9E3779B97F4A7C15ULL);
    }
};

/// One recorded draw call, resolved to what it puts on screen and the pixels it may touch.
/// Two commands compare equal when they put the same pixels on screen.
struct DrawCommand {
    enum class Kind : uint8_t { Rect, Image, Text, Mesh, Geometry };

    Kind What = Kind::Rect;
    /// Who drew it: the item's source and the command's place among that source's.
    CommandKey Key{};
    SDL_Rect Bounds{};
    /// The pixels it may draw in (its mask's, else the canvas).
    SDL_Rect Clip{};
    Engine::Color Tint{};
    SDL_FRect Fill{};
    SpriteCache::Sprite Picture{};
    /// Bumped by every update of a texture made in code.
    uint32_t Version = 0;
    SDL_Rect Source{};
    SDL_Rect Target{};
    bool Cropped = false;
    PixelRect Box{};
    std::vector<Engine::TextRun> Runs;
    float FontSize = 0.0f;
    Engine::TextAlignment Alignment = Engine::TextAlignment::Left;
    TextTurn Turn{};
    /// The rasters of a text's inline sprites, looked up as it is recorded: one that arrives or
    /// changes makes the command differ, so its pixels are drawn again.
    std::vector<InlineIcon> Icons;
    std::vector<SDL_Vertex> Vertices;
    std::string TextureName;
    Engine::TextureId Handle = 0;
    float Depth = 0.0f;
    bool Opaque = false;
    /// An image drawn by the software executor's blits, which cut scaled pictures exactly.
    bool ByHand = false;
    int32_t MeshRun = 0;

    /// Whether drawing part of it may give other pixels than drawing all of it there: a scaled
    /// copy samples its source relative to the clipped target (a picture, or a text's icon
    /// drawn from a raster of another size), and triangles likewise.
    bool CutsUnevenly() const;
    /// Whether both hold the very same triangles.
    bool SameVertices(const DrawCommand& o) const;
    bool operator==(const DrawCommand& o) const;
};

}  // namespace Tesk::Sdl
