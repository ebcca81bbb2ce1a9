#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "backend-sdl/SoftwareBlit.h"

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

/// Draws textured triangles of a picture with its own alpha (three vertices each, one tint per
/// triangle, texture coordinates in 0..1, nearest texel) over the target within `clip`, by
/// the picture's alpha after the tint's, as SDL blends: a turned picture or text (a wheel, a
/// card turning) without SDL's software triangles, which are several times slower and, for a
/// large picture, put the texels out of place. False, drawing nothing, when the vertices are
/// not of that kind.
bool RasterBlendedTriangles(const PixelTarget& target, const SDL_Rect& clip,
                            std::span<const SDL_Vertex> vertices, const PixelView& texture);

/// The two triangles that draw `source` of a `width` × `height` texture onto the target
/// rectangle `to` turned by `degrees` clockwise (on screen) about `centre` (relative to `to`),
/// as `SDL_RenderCopyExF` places it; `tint` on every vertex.
std::vector<SDL_Vertex> TurnedQuad(const SDL_FRect& to, double degrees, SDL_FPoint centre,
                                   const SDL_Rect& source, int width, int height, SDL_Color tint);

}  // namespace Tesk::Sdl
