#include "backend-sdl/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tesk::Sdl {
namespace {

struct Surface {
    SDL_Surface* S = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
    ~Surface() { SDL_FreeSurface(S); }
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(S->pixels)[y * (S->pitch / 4) + x] & 0xFFFFFFu;
    }
};

// A 2x2 picture: red, green / blue, white.
RasterImage Quadrants() {
    return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {u, v}};
}

TEST(SdlSoftwareRaster, FillsExactlyTheCoveredPixelsWithTheirTexels) {
    Surface target;
    SDL_FillRect(target.S, nullptr, 0);
    const SDL_Vertex quad[] = {V(0, 0, 0, 0), V(8, 0, 1, 0), V(8, 8, 1, 1),
                               V(0, 0, 0, 0), V(8, 8, 1, 1), V(0, 8, 0, 1)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, quad, Quadrants()));
    EXPECT_EQ(target.At(1, 1), 0xFF0000u);
    EXPECT_EQ(target.At(6, 1), 0x00FF00u);
    EXPECT_EQ(target.At(1, 6), 0x0000FFu);
    EXPECT_EQ(target.At(6, 6), 0xFFFFFFu);
    EXPECT_EQ(target.At(7, 0), 0x00FF00u);  // the shared diagonal leaves no gap

    // The clip holds: only its pixels change.
    SDL_FillRect(target.S, nullptr, 0);
    ASSERT_TRUE(RasterTriangles(*target.S, {2, 2, 2, 2}, quad, Quadrants()));
    EXPECT_EQ(target.At(2, 2), 0xFF0000u);
    EXPECT_EQ(target.At(1, 1), 0u);
    EXPECT_EQ(target.At(4, 4), 0u);
}

TEST(SdlSoftwareRaster, TintsFadesAndRefusesWhatItCannotDraw) {
    Surface target;
    SDL_FillRect(target.S, nullptr, 0);
    const SDL_Color half{128, 128, 128, 255};
    const SDL_Vertex tinted[] = {V(0, 0, 0.75f, 0.75f, half), V(8, 0, 0.75f, 0.75f, half),
                                 V(0, 8, 0.75f, 0.75f, half)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, tinted, Quadrants()));
    EXPECT_EQ(target.At(1, 1), 0x808080u);

    const SDL_Vertex shaded[] = {V(0, 0, 0, 0, half), V(8, 0, 1, 0), V(0, 8, 0, 1)};
    EXPECT_FALSE(RasterTriangles(*target.S, {0, 0, 8, 8}, shaded, Quadrants()));

    // A fading die: its alpha weighs the texel over what lies under it, as SDL blends.
    SDL_FillRect(target.S, nullptr, 0x808080u);
    const SDL_Color seeThrough{255, 255, 255, 100};
    const SDL_Vertex faint[] = {V(0, 0, 0, 0, seeThrough), V(8, 0, 1, 0, seeThrough),
                                V(0, 8, 0, 1, seeThrough)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, faint, Quadrants()));
    // Red 255 * 100 / 255 = 100 over grey 128 * 155 / 255 = 77.
    EXPECT_EQ(target.At(1, 1), 0xB14D4Du);
    EXPECT_EQ(target.At(7, 7), 0x808080u);  // outside the triangle
}

// A 2x2 picture with its own alpha as ARGB words: opaque red, clear / half-see-through
// blue, opaque white.
struct SeeThrough {
    uint32_t Words[4] = {0xFFFF0000u, 0x0000FF00u, 0x800000FFu, 0xFFFFFFFFu};
    PixelView View() const {
        return {reinterpret_cast<const uint8_t*>(Words), 8, 2, 2, false, false};
    }
};

TEST(SdlSoftwareRaster, BlendsAPictureByItsAlphaAndTurnsItAsSdlPlacesIt) {
    Surface target;
    SDL_FillRect(target.S, nullptr, 0x202020u);
    const PixelTarget to{static_cast<uint8_t*>(target.S->pixels), target.S->pitch, 8, 8};
    const SeeThrough picture;
    const SDL_Color white{255, 255, 255, 255};
    const std::vector<SDL_Vertex> upright =
        TurnedQuad({0, 0, 8, 8}, 0.0, {4, 4}, {0, 0, 2, 2}, 2, 2, white);
    ASSERT_TRUE(RasterBlendedTriangles(to, {0, 0, 8, 8}, upright, picture.View()));
    EXPECT_EQ(target.At(1, 1), 0xFF0000u);
    EXPECT_EQ(target.At(6, 1), 0x202020u);  // a clear texel leaves the pixel as it was
    EXPECT_EQ(target.At(1, 6), 0x0F0F8Fu);  // half blue over the grey
    EXPECT_EQ(target.At(6, 6), 0xFFFFFFu);

    // A quarter turn clockwise on screen: the top-left quadrant goes to the top right.
    SDL_FillRect(target.S, nullptr, 0x202020u);
    const std::vector<SDL_Vertex> turned =
        TurnedQuad({0, 0, 8, 8}, 90.0, {4, 4}, {0, 0, 2, 2}, 2, 2, white);
    ASSERT_TRUE(RasterBlendedTriangles(to, {0, 0, 8, 8}, turned, picture.View()));
    EXPECT_EQ(target.At(6, 1), 0xFF0000u);
    EXPECT_EQ(target.At(6, 6), 0x202020u);
    EXPECT_EQ(target.At(1, 1), 0x0F0F8Fu);
    EXPECT_EQ(target.At(1, 6), 0xFFFFFFu);

    // The tint's alpha fades it (the pixels on the two triangles' shared diagonal blended once,
    // like the rest), and only the clip changes.
    SDL_FillRect(target.S, nullptr, 0);
    const std::vector<SDL_Vertex> faint =
        TurnedQuad({0, 0, 8, 8}, 0.0, {4, 4}, {0, 0, 2, 2}, 2, 2, {255, 255, 255, 51});
    ASSERT_TRUE(RasterBlendedTriangles(to, {0, 0, 4, 4}, faint, picture.View()));
    EXPECT_EQ(target.At(1, 1), 0x330000u);
    EXPECT_EQ(target.At(6, 6), 0u);
}

}  // namespace
}  // namespace Tesk::Sdl
