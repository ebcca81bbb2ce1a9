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

/// How `RasterTriangles` fills.
struct RasterStyle {
    /// Each pixel from 2 x 2 samples, so the outline blends into what lies under it instead
    /// of stepping (about four times the filling).
    bool Supersample = false;
    /// The plain loops alone, without vector instructions: the same pixels, slower.
    bool ScalarOnly = false;
};

/// Draws textured triangles of an opaque texture (three vertices each, their colours shading
/// the texels smoothly across the triangle, one alpha per triangle fading it over what lies
/// under it, texture coordinates in 0..1, nearest texel) straight into a 32-bit surface within
/// `clip`. SDL's own software triangles are several times slower; this serves the dice, which
/// are opaque and whose front faces never overlap. A pixel's value does not depend on the
/// clip, so a partial redraw matches a whole one. False, drawing nothing, when the surface or
/// the vertices are not of that kind, so the caller can fall back to SDL.
bool RasterTriangles(SDL_Surface& target, const SDL_Rect& clip,
                     std::span<const SDL_Vertex> vertices, const RasterImage& texture,
                     RasterStyle style = {});

}  // namespace Tesk::Sdl
