/*
 * Checks the software blitter pixel by pixel, mostly by drawing the same thing twice on identical
 * backgrounds and comparing the results. Tints, fades and fills are held against SDL's own output,
 * and scaled pictures drawn in pieces against the same picture drawn whole. Scaling, replacing and
 * texture creation are compared with values worked out by hand. The small Surface wrapper supplies
 * the target, the picture view and the comparison for these tests.
 */
#include "backend-sdl/SoftwareBlit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Tesk::Sdl {
namespace {

// Owns one 32-bit or narrower SDL surface and frees it with itself. Copying is deleted because two
// owners would free the same surface twice.
struct Surface {
    SDL_Surface* S;
    Surface(int w, int h, Uint32 format) : S(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(S); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    uint32_t At(int x, int y) const {
        // Reads 32-bit pixels only, and masks off the top byte, so alpha or the unused byte does
        // not take part in comparisons.
        return static_cast<const uint32_t*>(S->pixels)[y * (S->pitch / 4) + x] & 0xFFFFFFu;
    }
    // TargetOf yields nothing for formats it does not know, so this may be called only on surfaces
    // it accepts.
    PixelTarget Target() const { return *TargetOf(*S); }
    PixelView View(bool smooth = false) const {
        // The fifth value is false because these pixels are ARGB words; the view over R, G, B, A
        // bytes in the replacing test passes true.
        return {static_cast<const uint8_t*>(S->pixels), S->pitch, S->w, S->h, false, smooth};
    }
    /// Every channel of every pixel within `slack` of the other surface's.
    bool SameRgb(const Surface& o, int slack = 0) const {
        // Takes the channels apart before comparing. Comparing whole words would turn a difference
        // of one in red into 65536.
        const auto near = [slack](uint32_t a, uint32_t b) {
            for (const int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((a >> shift) & 255u) -
                             static_cast<int>((b >> shift) & 255u)) > slack) {
                    return false;
                }
            }
            return true;
        };
        for (int y = 0; y < S->h; ++y) {
            for (int x = 0; x < S->w; ++x) {
                if (!near(At(x, y), o.At(x, y))) {
                    // Reports only the first difference and stops, so one fault does not flood the
                    // log. Both surfaces must have the same size.
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex
                                  << At(x, y) << " vs " << o.At(x, y);
                    return false;
                }
            }
        }
        return true;
    }
};

// A picture with every kind of pixel a blend meets: opaque, see-through, clear, all colours.
void Paint(Surface& picture) {
    auto* p = static_cast<uint32_t*>(picture.S->pixels);
    uint32_t seed = 12345u;
    for (int i = 0; i < picture.S->w * picture.S->h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The test for 5 comes first, so pixel 35, divisible by both, is opaque. The other pixels
        // take their alpha from the top byte of the generator, whose fixed seed makes each run the
        // same.
        const uint32_t alpha = (i % 5 == 0) ? 255u : (i % 7 == 0) ? 0u : (seed >> 24);
        p[i] = (alpha << 24) | ((seed >> 4) & 0xFFFFFFu);
    }
}

void Background(Surface& target) {
    auto* p = static_cast<uint32_t*>(target.S->pixels);
    for (int i = 0; i < target.S->w * target.S->h; ++i) {
        // The product wraps as unsigned arithmetic and the remainder stays below 0x9F9F9F, so the
        // sum is at most 0xBFDFFE and never spills into the top byte. Two targets of the same size
        // get identical backgrounds.
        p[i] = 0x204060u + static_cast<uint32_t>(i * 2654435761u % 0x9F9F9Fu);
    }
}

TEST(SdlSoftwareBlit, TintsFadesAndBlendsAsSdl) {
    Surface picture(37, 23, SDL_PIXELFORMAT_ARGB8888);
    Paint(picture);
    struct Case {
        SDL_Color Tint;
        SDL_Rect Dest;
        // SDL's own path for a plain copy approximates its blend, by up to two.
        int Slack = 0;
    };
    const Case cases[] = {
        {{255, 255, 255, 255}, {3, 5, 37, 23}, 2},  // plain
        {{200, 90, 255, 255}, {0, 0, 37, 23}},      // tinted
        {{255, 255, 255, 33}, {10, 2, 37, 23}},     // fading in
        {{120, 250, 7, 180}, {-5, -3, 37, 23}},     // both, cut by the target's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << c.Dest.x << "," << c.Dest.y << " " << c.Dest.w
                                        << "x" << c.Dest.h);
        Surface ours(64, 48, SDL_PIXELFORMAT_RGB888);
        Surface sdl(64, 48, SDL_PIXELFORMAT_RGB888);
        Background(ours);
        Background(sdl);
        BlitPicture(ours.Target(), {0, 0, 64, 48}, picture.View(), {0, 0, 37, 23}, c.Dest, c.Tint,
                    BlitMode::Blend);
        // These settings belong to SDL's blit of the picture; the view used above carries only its
        // pixels, so the tint is passed to BlitPicture separately.
        SDL_SetSurfaceBlendMode(picture.S, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(picture.S, c.Tint.r, c.Tint.g, c.Tint.b);
        SDL_SetSurfaceAlphaMod(picture.S, c.Tint.a);
        // SDL_BlitSurface writes the clipped rectangle back into its argument, so it gets a copy.
        SDL_Rect dest = c.Dest;
        SDL_BlitSurface(picture.S, nullptr, sdl.S, &dest);
        EXPECT_TRUE(ours.SameRgb(sdl, c.Slack));
    }
}

TEST(SdlSoftwareBlit, AnyCutOfAScaledPictureDrawsTheWholeOnesPixels) {
    Surface picture(13, 9, SDL_PIXELFORMAT_ARGB8888);
    Paint(picture);
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "filtered" : "nearest");
        Surface whole(64, 48, SDL_PIXELFORMAT_RGB888);
        Surface pieces(64, 48, SDL_PIXELFORMAT_RGB888);
        Background(whole);
        Background(pieces);
        // Neither 13 to 61 nor 9 to 43 is a whole ratio and the left edge is off the target, so a
        // blit that started its sampling at the clip instead of at the destination would pick
        // other texels.
        const SDL_Rect dest{-3, 2, 61, 43};
        const SDL_Color tint{230, 200, 255, 201};
        BlitPicture(whole.Target(), {0, 0, 64, 48}, picture.View(smooth), {0, 0, 13, 9}, dest, tint,
                    BlitMode::Blend);
        // Redrawn in uneven strips, as partial redraws cut it.
        for (const SDL_Rect clip : {SDL_Rect{0, 0, 17, 48}, SDL_Rect{17, 0, 30, 21},
                                    SDL_Rect{17, 21, 30, 27}, SDL_Rect{47, 0, 17, 48}}) {
            BlitPicture(pieces.Target(), clip, picture.View(smooth), {0, 0, 13, 9}, dest, tint,
                        BlitMode::Blend);
        }
        EXPECT_TRUE(whole.SameRgb(pieces));
    }
}

TEST(SdlSoftwareBlit, ScalingSamplesAtEachPixelsCentre) {
    // Black to white, stretched from two texels to four pixels: the nearest texel, or the two
    // either side weighed by distance.
    Surface picture(2, 1, SDL_PIXELFORMAT_ARGB8888);
    static_cast<uint32_t*>(picture.S->pixels)[0] = 0xFF000000u;
    static_cast<uint32_t*>(picture.S->pixels)[1] = 0xFFFFFFFFu;
    Surface target(4, 1, SDL_PIXELFORMAT_RGB888);
    // The target is reused between calls, which works because both texels are opaque and cover
    // whatever was there.
    const auto stretch = [&](bool smooth) {
        BlitPicture(target.Target(), {0, 0, 4, 1}, picture.View(smooth), {0, 0, 2, 1}, {0, 0, 4, 1},
                    {255, 255, 255, 255}, BlitMode::Blend);
        return std::vector<uint32_t>{target.At(0, 0), target.At(1, 0), target.At(2, 0),
                                     target.At(3, 0)};
    };
    // Pixel centres fall at 0.25, 0.75, 1.25 and 1.75 texels, so the nearest texels are 0, 0, 1,
    // 1.
    EXPECT_EQ(stretch(false), (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF}));
    // Measured from texel centres, the middle pixels lie a quarter and three quarters of the way:
    // 255 * 0.25 = 63 (0x3F) and 255 * 0.75 = 191 (0xBF), rounded down. The outer two lie beyond
    // the centres and take the edge texel.
    EXPECT_EQ(stretch(true), (std::vector<uint32_t>{0, 0x3F3F3F, 0xBFBFBF, 0xFFFFFF}));

    // Four texels to two pixels: the texels under the pixels' centres.
    Surface wide(4, 1, SDL_PIXELFORMAT_ARGB8888);
    auto* texels = static_cast<uint32_t*>(wide.S->pixels);
    texels[0] = 0xFF111111u, texels[1] = 0xFF222222u, texels[2] = 0xFF333333u,
    texels[3] = 0xFF444444u;
    BlitPicture(target.Target(), {0, 0, 4, 1}, wide.View(), {0, 0, 4, 1}, {0, 0, 2, 1},
                {255, 255, 255, 255}, BlitMode::Blend);
    // The centres fall at 1.0 and 3.0 texels, which selects the second and fourth texel, not the
    // first and third.
    EXPECT_EQ(target.At(0, 0), 0x222222u);
    EXPECT_EQ(target.At(1, 0), 0x444444u);
}

TEST(SdlSoftwareBlit, ReplacingKeepsTheTexelsAlphaAndAll) {
    // Bytes R, G, B, A as a texture made in code holds them.
    const std::vector<uint8_t> rgba{10, 20, 30, 0, 200, 100, 50, 128};
    const PixelView view{rgba.data(), 8, 2, 1, true, false};
    Surface frame(3, 1, SDL_PIXELFORMAT_ARGB8888);
    std::memset(frame.S->pixels, 0xFF, 12);
    // The tint is deliberately far from white: the expected values are the untouched texels, so
    // Replace must ignore it.
    BlitPicture(*TargetOf(*frame.S), {0, 0, 3, 1}, view, {0, 0, 2, 1}, {1, 0, 2, 1}, {1, 2, 3, 4},
                BlitMode::Replace);
    // Read directly instead of through At, which would mask off the alpha being checked.
    const auto* p = static_cast<const uint32_t*>(frame.S->pixels);
    EXPECT_EQ(p[0], 0xFFFFFFFFu);
    // Even a fully clear texel is written, colour included: 10, 20, 30 with alpha 0 becomes
    // 0x000A141E. The pixel before it lies outside the destination and keeps its old value.
    EXPECT_EQ(p[1], 0x000A141Eu);
    EXPECT_EQ(p[2], 0x80C86432u);
}

TEST(SdlSoftwareBlit, FillsBlendAsSdlsAndOnlyKnownTargetsAreWritten) {
    Surface ours(40, 30, SDL_PIXELFORMAT_RGB888);
    Surface sdl(40, 30, SDL_PIXELFORMAT_RGB888);
    Background(ours);
    Background(sdl);
    // SDL's software renderer fills the whole pixels a float rectangle truncates to.
    BlendFill(ours.Target(), {0, 0, 40, 30}, {-4, 3, 30, 40}, {12, 200, 99, 77});
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl.S);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 12, 200, 99, 77);
    const SDL_FRect rect{-4.6f, 3.7f, 30.8f, 40.2f};
    SDL_RenderFillRectF(renderer, &rect);
    // SDL may queue draw calls, so the fill is only certain to be in the surface after presenting.
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    EXPECT_TRUE(ours.SameRgb(sdl));

    Surface other(4, 4, SDL_PIXELFORMAT_RGB565);
    EXPECT_FALSE(TargetOf(*other.S).has_value());
}

TEST(SdlSoftwareBlit, PictureTexturesKeepTheirColoursWhateverTheRastersByteOrder) {
    Surface target(4, 4, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.S);
    ASSERT_NE(renderer, nullptr);
    // SVG rasters come as ABGR8888, texts as ARGB8888; anything else is converted.
    for (const Uint32 format :
         {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB565}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Surface raster(3, 2, format);
        SDL_FillRect(raster.S, nullptr, SDL_MapRGBA(raster.S->format, 0, 0, 0, 0));
        // A single pixel at column 2 of the second row, so a mistake in pitch or in column order
        // shows as well as one in colour.
        const SDL_Rect pixel{2, 1, 1, 1};
        SDL_FillRect(raster.S, &pixel, SDL_MapRGBA(raster.S->format, 255, 0, 0, 128));
        SDL_Texture* texture = MakePictureTexture(*renderer, *raster.S);
        ASSERT_NE(texture, nullptr);
        {
            const TextureReader reader(texture);
            ASSERT_TRUE(reader.View().has_value());
            const auto* row =
                reinterpret_cast<const uint32_t*>(reader.View()->Pixels + reader.View()->Pitch);
            // RGB565 has no alpha, so its half-transparent red comes out opaque; the other two
            // formats keep 128, which is 0x80.
            const uint32_t alpha = format == SDL_PIXELFORMAT_RGB565 ? 0xFF000000u : 0x80000000u;
            EXPECT_EQ(row[2], alpha | 0xFF0000u);
        }
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace Tesk::Sdl
