#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace Tesk::Sdl {

/// A picture kept in memory for drawing by hand: RGBA bytes by row.
struct RasterImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
};

/// Draws textured triangles of an opaque texture (three vertices each, one tint per triangle,
/// its alpha fading the triangle over what lies under it, texture coordinates in 0..1, nearest
/// texel) straight into a 32-bit surface within `clip`. SDL's own software triangles are
/// several times slower; this serves the dice, which are opaque and shaded flat, and whose
/// front faces never overlap. False, drawing nothing, when the surface or the vertices are not
/// of that kind, so the caller can fall back to SDL.
bool RasterTriangles(SDL_Surface& target, const SDL_Rect& clip,
                     std::span<const SDL_Vertex> vertices, const RasterImage& texture);

}  // namespace Tesk::Sdl
