#include "backend-sdl/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tesk::Sdl {
namespace {

struct Surface {
    explicit Surface(int w = 8, int h = 8, uint32_t format = SDL_PIXELFORMAT_RGB888)
        : S(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(S); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    SDL_Surface* S;
    uint32_t At(int x, int y) const {
        return static_cast<const uint32_t*>(S->pixels)[y * (S->pitch / 4) + x] & 0xFFFFFFu;
    }
    std::vector<uint32_t> Words() const {
        const auto* p = static_cast<const uint32_t*>(S->pixels);
        return {p, p + static_cast<ptrdiff_t>(S->h) * (S->pitch / 4)};
    }
    // A background of varied pixels, so blends and misplaced writes show.
    void Pattern() {
        auto* p = static_cast<uint32_t*>(S->pixels);
        for (int i = 0; i < S->h * (S->pitch / 4); ++i) {
            p[i] = (static_cast<uint32_t>(i) * 2654435761u) ^ 0x5A000000u;
        }
    }
};

// A 2x2 picture: red, green / blue, white.
RasterImage Quadrants() {
    return {2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
}

// A texture of varied texels, so every wrong sample shows.
RasterImage Noise(int w, int h) {
    RasterImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h) * 4)};
    for (size_t i = 0; i < image.Rgba.size(); ++i) {
        image.Rgba[i] = static_cast<uint8_t>((i * 7919u + (i >> 5) * 104729u) >> 3);
    }
    return image;
}

// White by default, which leaves the texel's colour as it is.
SDL_Vertex V(float x, float y, float u, float v, SDL_Color c = {255, 255, 255, 255}) {
    return {{x, y}, c, {u, v}};
}

TEST(SdlSoftwareRaster, FillsExactlyTheCoveredPixelsWithTheirTexels) {
    Surface target;
    SDL_FillRect(target.S, nullptr, 0);
    // Two triangles that share the diagonal from (0, 0) to (8, 8). The centres of pixels such as
    // (1, 1) and (6, 6) lie exactly on that edge, so one of the two must claim them.
    const SDL_Vertex quad[] = {V(0, 0, 0, 0), V(8, 0, 1, 0), V(8, 8, 1, 1),
                               V(0, 0, 0, 0), V(8, 8, 1, 1), V(0, 8, 0, 1)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, quad, Quadrants()));
    EXPECT_EQ(target.At(1, 1), 0xFF0000u);
    // The centre of column 6 is 6.5 / 8 = 0.8125 of the width, or 1.625 texels, hence the
    // right-hand column of the picture.
    EXPECT_EQ(target.At(6, 1), 0x00FF00u);
    EXPECT_EQ(target.At(1, 6), 0x0000FFu);
    EXPECT_EQ(target.At(6, 6), 0xFFFFFFu);
    EXPECT_EQ(target.At(7, 0), 0x00FF00u);  // the shared diagonal leaves no gap

    // The clip holds: only its pixels change.
    SDL_FillRect(target.S, nullptr, 0);
    // The clip covers columns and rows 2 and 3 only, so (4, 4) is the first diagonal pixel past
    // it.
    ASSERT_TRUE(RasterTriangles(*target.S, {2, 2, 2, 2}, quad, Quadrants()));
    EXPECT_EQ(target.At(2, 2), 0xFF0000u);
    EXPECT_EQ(target.At(1, 1), 0u);
    EXPECT_EQ(target.At(4, 4), 0u);
}

TEST(SdlSoftwareRaster, ShadesByTheVertexColoursFadesAndRefusesWhatItCannotDraw) {
    Surface target;
    SDL_FillRect(target.S, nullptr, 0);
    const SDL_Color half{128, 128, 128, 255};
    const SDL_Vertex tinted[] = {V(0, 0, 0.75f, 0.75f, half), V(8, 0, 0.75f, 0.75f, half),
                                 V(0, 8, 0.75f, 0.75f, half)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, tinted, Quadrants()));
    EXPECT_EQ(target.At(1, 1), 0x808080u);

    // From black at the left edge to white at the right: the shade grows along a row, with no
    // step larger than the gradient's.
    const SDL_Color black{0, 0, 0, 255};
    const SDL_Vertex ramp[] = {V(0, 0, 0.75f, 0.75f, black), V(8, 0, 0.75f, 0.75f),
                               V(8, 8, 0.75f, 0.75f),        V(0, 0, 0.75f, 0.75f, black),
                               V(8, 8, 0.75f, 0.75f),        V(0, 8, 0.75f, 0.75f, black)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 8, 8}, ramp, Quadrants()));
    for (int x = 1; x < 8; ++x) {
        const int step =
            static_cast<int>(target.At(x, 4) & 255u) - static_cast<int>(target.At(x - 1, 4) & 255u);
        EXPECT_GE(step, 30) << x;
        EXPECT_LE(step, 34) << x;
    }
    EXPECT_EQ(target.At(4, 4) >> 16, target.At(4, 4) & 255u);  // a grey: white texels shaded

    // One alpha a triangle: vertices fading differently are SDL's to draw.
    const SDL_Vertex uneven[] = {V(0, 0, 0, 0, {255, 255, 255, 100}), V(8, 0, 1, 0), V(0, 8, 0, 1)};
    EXPECT_FALSE(RasterTriangles(*target.S, {0, 0, 8, 8}, uneven, Quadrants()));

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

TEST(SdlSoftwareRaster, SupersamplingBlendsTheOutlineAndKeepsTheInside) {
    Surface target(16, 16);
    SDL_FillRect(target.S, nullptr, 0);
    const RasterImage white{1, 1, {255, 255, 255, 255}};
    // A square from x = 2 to x = 12.5: the column it half covers is half white.
    const SDL_Vertex square[] = {V(2, 2, 0, 0), V(12.5f, 2, 1, 0),  V(12.5f, 14, 1, 1),
                                 V(2, 2, 0, 0), V(12.5f, 14, 1, 1), V(2, 14, 0, 1)};
    ASSERT_TRUE(RasterTriangles(*target.S, {0, 0, 16, 16}, square, white, {.Supersample = true}));
    EXPECT_EQ(target.At(5, 8), 0xFFFFFFu);
    EXPECT_EQ(target.At(12, 8), 0x808080u);
    EXPECT_EQ(target.At(13, 8), 0u);
    EXPECT_EQ(target.At(1, 8), 0u);
    // The diagonal inside leaves no seam.
    for (int i = 3; i < 12; ++i) {
        EXPECT_EQ(target.At(i, i + 1), 0xFFFFFFu) << i;
    }
}

// Triangles that take the filler's edge cases: thin, off-screen, clipped, degenerate, huge,
// turned either way, faded, sampling past the texture.
struct Case {
    std::string name;
    std::vector<SDL_Vertex> vertices;
    SDL_Rect clip{0, 0, 61, 47};
};

std::vector<Case> Cases() {
    const SDL_Color shade{200, 90, 30, 255};
    const SDL_Color dark{40, 60, 255, 255};
    const SDL_Color faded{255, 200, 180, 120};
    // A white die's shades: the three weights of a grey are one.
    const SDL_Color lit{231, 231, 231, 255};
    const SDL_Color shadow{115, 115, 115, 255};
    const SDL_Color fadingGrey{160, 160, 160, 90};
    return {
        {"large shaded",
         {V(1.5f, 2.25f, 0.05f, 0.1f, shade), V(58.7f, 6.1f, 0.9f, 0.2f),
          V(20.3f, 44.8f, 0.4f, 0.95f, dark)}},
        {"clockwise", {V(3, 3, 0, 0, dark), V(20, 40, 0.2f, 1), V(55, 10, 1, 0.3f, shade)}},
        {"thin sliver", {V(0.2f, 5.0f, 0, 0), V(60.0f, 5.4f, 1, 0.1f), V(60.3f, 5.9f, 1, 1, dark)}},
        {"one pixel wide", {V(10.5f, 0, 0, 0), V(11.2f, 0, 0.1f, 0), V(10.9f, 46, 0.1f, 1, shade)}},
        {"off screen", {V(-40, -30, 0, 0), V(-5, -35, 1, 0), V(-20, -2, 0, 1)}},
        {"partly off screen", {V(-30, -20, 0, 0, dark), V(90, 10, 1, 0), V(20, 80, 0, 1, shade)}},
        {"clipped",
         {V(0, 0, 0, 0, shade), V(61, 0, 1, 0), V(30, 47, 0.5f, 1, dark)},
         {13, 7, 29, 19}},
        {"degenerate line", {V(0, 0, 0, 0), V(30, 20, 1, 1), V(60, 40, 0, 1)}},
        {"degenerate point", {V(9, 9, 0, 0), V(9, 9, 1, 1), V(9, 9, 0, 1)}},
        {"huge", {V(-1e7f, -1e7f, 0, 0, shade), V(1e7f, -1e7f, 1, 0), V(0, 1e7f, 0.5f, 1, dark)}},
        {"texture beyond its edges",
         {V(2, 2, -0.5f, -0.3f), V(58, 4, 1.6f, -0.2f), V(30, 45, 0.5f, 1.7f)}},
        {"grey shaded",
         {V(4, 3, 0.1f, 0.1f, lit), V(57, 9, 0.9f, 0.2f, shadow), V(12, 44, 0.3f, 0.9f)}},
        {"grey fading",
         {V(4, 3, 0.1f, 0.1f, fadingGrey), V(57, 9, 0.9f, 0.2f, fadingGrey),
          V(12, 44, 0.3f, 0.9f, fadingGrey)}},
        {"faded", {V(2, 40, 0, 1, faded), V(59, 30, 1, 0.8f, faded), V(25, 1, 0.3f, 0, faded)}},
        {"a die's fan",
         {V(30, 23, 0.5f, 0.5f, shade), V(50, 10, 1, 0, dark), V(50, 36, 1, 1),
          V(30, 23, 0.5f, 0.5f, shade), V(50, 36, 1, 1), V(10, 36, 0, 1, dark),
          V(30, 23, 0.5f, 0.5f, shade), V(10, 36, 0, 1, dark), V(10, 10, 0, 0),
          V(30, 23, 0.5f, 0.5f, shade), V(10, 10, 0, 0), V(50, 10, 1, 0, dark)}},
    };
}

// What the vector loops draw must be exactly what the plain ones draw, on both pixel formats
// and with supersampling, over a background they blend into.
TEST(SdlSoftwareRaster, VectorAndPlainLoopsDrawTheSamePixels) {
    const RasterImage texture = Noise(37, 29);
    for (const uint32_t format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
        for (const bool supersample : {false, true}) {
            for (const Case& c : Cases()) {
                Surface plain(61, 47, format);
                Surface vector(61, 47, format);
                plain.Pattern();
                vector.Pattern();
                ASSERT_TRUE(RasterTriangles(*plain.S, c.clip, c.vertices, texture,
                                            {.Supersample = supersample, .ScalarOnly = true}));
                ASSERT_TRUE(RasterTriangles(*vector.S, c.clip, c.vertices, texture,
                                            {.Supersample = supersample}));
                EXPECT_EQ(plain.Words(), vector.Words())
                    << c.name << (supersample ? ", supersampled" : "");
            }
        }
    }
}

// A partial redraw cuts a mesh anywhere: drawn in pieces, it must give exactly the pixels it
// gives drawn whole.
TEST(SdlSoftwareRaster, APixelDoesNotDependOnTheClip) {
    const RasterImage texture = Noise(37, 29);
    for (const bool supersample : {false, true}) {
        for (const Case& c : Cases()) {
            Surface whole(61, 47);
            Surface pieces(61, 47);
            whole.Pattern();
            pieces.Pattern();
            ASSERT_TRUE(RasterTriangles(*whole.S, c.clip, c.vertices, texture,
                                        {.Supersample = supersample}));
            SDL_Rect cut{};
            for (const SDL_Rect piece : {SDL_Rect{0, 0, 17, 47}, SDL_Rect{17, 0, 44, 11},
                                         SDL_Rect{17, 11, 23, 36}, SDL_Rect{40, 11, 21, 36}}) {
                if (SDL_IntersectRect(&piece, &c.clip, &cut) == SDL_TRUE) {
                    ASSERT_TRUE(RasterTriangles(*pieces.S, cut, c.vertices, texture,
                                                {.Supersample = supersample}));
                }
            }
            EXPECT_EQ(whole.Words(), pieces.Words())
                << c.name << (supersample ? ", supersampled" : "");
        }
    }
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

// The two triangles of a turned picture meet on its diagonal at any angle: every pixel inside
// is blended exactly once, none twice and none left out, and drawn in pieces it is the same.
TEST(SdlSoftwareRaster, ATurnedPictureBlendsEachPixelOnceWhateverItsAngleAndClip) {
    const uint32_t opaque = 0xFFFFFFFFu;
    const PixelView white{reinterpret_cast<const uint8_t*>(&opaque), 4, 1, 1, false, false};
    const SDL_Color faint{255, 255, 255, 51};
    for (const double degrees : {0.0, 17.0, 30.0, 45.0, 90.0, 123.4, 200.0, 315.0}) {
        Surface whole(64, 64);
        Surface pieces(64, 64);
        SDL_FillRect(whole.S, nullptr, 0);
        SDL_FillRect(pieces.S, nullptr, 0);
        const std::vector<SDL_Vertex> quad =
            TurnedQuad({12.3f, 11.7f, 40, 40}, degrees, {20, 20}, {0, 0, 1, 1}, 1, 1, faint);
        const PixelTarget all{static_cast<uint8_t*>(whole.S->pixels), whole.S->pitch, 64, 64};
        ASSERT_TRUE(RasterBlendedTriangles(all, {0, 0, 64, 64}, quad, white));
        const PixelTarget cut{static_cast<uint8_t*>(pieces.S->pixels), pieces.S->pitch, 64, 64};
        for (const SDL_Rect piece :
             {SDL_Rect{0, 0, 29, 64}, SDL_Rect{29, 0, 35, 33}, SDL_Rect{29, 33, 35, 31}}) {
            ASSERT_TRUE(RasterBlendedTriangles(cut, piece, quad, white));
        }
        EXPECT_EQ(whole.Words(), pieces.Words()) << degrees;
        const double a = degrees * 3.14159265358979323846 / 180.0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const uint32_t pixel = whole.At(x, y);
                ASSERT_TRUE(pixel == 0u || pixel == 0x333333u) << degrees << " " << x << "," << y;
                // The pixel centre in the picture's own frame, turned back about its centre.
                const double dx = x + 0.5 - 32.3;
                const double dy = y + 0.5 - 31.7;
                const double px = dx * std::cos(a) + dy * std::sin(a);
                const double py = -dx * std::sin(a) + dy * std::cos(a);
                if (std::abs(px) < 19.0 && std::abs(py) < 19.0) {
                    EXPECT_EQ(pixel, 0x333333u) << degrees << " " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace Tesk::Sdl
