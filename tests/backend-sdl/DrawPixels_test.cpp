#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend-sdl/SdlRenderer.h"
#include "support/SurfacePixels.h"

namespace Tesk::Sdl {
namespace {

using Engine::Affine2;
using Engine::Color;
using Engine::QuadDraw;
using Engine::Vec2;

// One canvas unit per pixel on a small canvas, drawn by the software renderer into a plain
// surface, read back pixel by pixel.
class SdlDrawPixels : public ::testing::Test {
protected:
    static constexpr int kSize = 200;

    SdlDrawPixels() {
        Canvas.SetTargetSurface(Surface);
        Canvas.Background = {0, 0, 0, 1};
    }
    ~SdlDrawPixels() override {
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    void Render() { Canvas.Render(List, {kSize, kSize}); }
    // The colour at canvas point (x, y), y up.
    std::array<int, 3> At(int x, int y) const {
        return Testing::PixelAt(*Surface, x, kSize - 1 - y);
    }
    static QuadDraw Box(Vec2 at, Vec2 size, Color tint) {
        QuadDraw q;
        q.Transform = Affine2::Translate(at);
        q.Local = {Vec2(0.0f), size};
        q.Tint = tint;
        return q;
    }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};
    Engine::DrawList List;
};

constexpr std::array<int, 3> kBlack{0, 0, 0};
constexpr std::array<int, 3> kRed{255, 0, 0};
constexpr std::array<int, 3> kGreen{0, 255, 0};
constexpr std::array<int, 3> kBlue{0, 0, 255};
constexpr std::array<int, 3> kWhite{255, 255, 255};

TEST_F(SdlDrawPixels, ARotatedBarStandsUpAboutItsPivot) {
    QuadDraw bar = Box({0, 0}, {160, 20}, {1, 0, 0, 1});
    bar.Local = {{-80, -10}, {160, 20}};
    bar.Transform = Affine2::Translate({100, 100}) * Affine2::Rotate(1.5707963f);
    List.AddQuad(bar);
    Render();
    EXPECT_EQ(At(100, 170), kRed);
    EXPECT_EQ(At(100, 30), kRed);
    EXPECT_EQ(At(170, 100), kBlack);
    EXPECT_EQ(At(120, 100), kBlack);
}

TEST_F(SdlDrawPixels, ClipsCutAQuadAndNest) {
    List.PushClip({{50, 50}, {100, 100}});
    List.PushClip({{0, 0}, {120, 200}});
    List.AddQuad(Box({0, 0}, {200, 200}, {0, 1, 0, 1}));
    List.PopClip();
    List.PopClip();
    List.AddQuad(Box({0, 0}, {20, 20}, {0, 0, 1, 1}));
    Render();
    EXPECT_EQ(At(60, 60), kGreen);
    EXPECT_EQ(At(119, 149), kGreen);
    EXPECT_EQ(At(125, 100), kBlack);  // past the inner clip
    EXPECT_EQ(At(40, 100), kBlack);   // outside the outer one
    EXPECT_EQ(At(10, 10), kBlue);     // the clips ended with their pops
}

TEST_F(SdlDrawPixels, FillsShowTheirShare) {
    struct Case {
        Engine::FillMethod fill;
        int32_t origin;
        Vec2 on;
        Vec2 off;
    };
    const Case cases[] = {
        {Engine::FillMethod::Horizontal, 0, {20, 100}, {180, 100}},
        {Engine::FillMethod::Horizontal, 1, {180, 100}, {20, 100}},
        {Engine::FillMethod::Vertical, 0, {100, 20}, {100, 180}},
        {Engine::FillMethod::Vertical, 1, {100, 180}, {100, 20}},
        // A quarter turn clockwise from the top: the upper right quadrant.
        {Engine::FillMethod::Radial, 0, {150, 150}, {50, 150}},
    };
    for (const Case& c : cases) {
        List.Clear();
        QuadDraw q = Box({0, 0}, {200, 200}, {1, 0, 0, 1});
        q.Fill = c.fill;
        q.FillOrigin = c.origin;
        q.FillAmount = c.fill == Engine::FillMethod::Radial ? 0.25f : 0.5f;
        List.AddQuad(q);
        Render();
        EXPECT_EQ(At(static_cast<int>(c.on.x), static_cast<int>(c.on.y)), kRed)
            << static_cast<int>(c.fill) << "/" << c.origin;
        EXPECT_EQ(At(static_cast<int>(c.off.x), static_cast<int>(c.off.y)), kBlack)
            << static_cast<int>(c.fill) << "/" << c.origin;
    }
}

// A 30 x 30 frame: red corners, green edges, a blue middle, each 10 pixels.
std::vector<uint8_t> FramePicture() {
    std::vector<uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int edges = (x < 10 || x >= 20 ? 1 : 0) + (y < 10 || y >= 20 ? 1 : 0);
            uint8_t* p = &rgba[static_cast<size_t>(y * 30 + x) * 4];
            p[0] = edges == 2 ? 255 : 0;
            p[1] = edges == 1 ? 255 : 0;
            p[2] = edges == 0 ? 255 : 0;
            p[3] = 255;
        }
    }
    return rgba;
}

TEST_F(SdlDrawPixels, NineSliceFramesKeepTheirCorners) {
    QuadDraw q = Box({10, 10}, {180, 120}, {1, 1, 1, 1});
    q.TextureHandle = Canvas.CreateTexture(30, 30, FramePicture());
    q.Border = {10, 10, 10, 10};
    List.AddQuad(q);
    Render();
    for (const Vec2 corner : {Vec2(14, 14), Vec2(185, 14), Vec2(14, 125), Vec2(185, 125)}) {
        EXPECT_EQ(At(static_cast<int>(corner.x), static_cast<int>(corner.y)), kRed);
    }
    EXPECT_EQ(At(25, 14), kGreen);  // a corner stretched would still be red here
    EXPECT_EQ(At(100, 125), kGreen);
    EXPECT_EQ(At(100, 70), kBlue);
    EXPECT_EQ(At(5, 5), kBlack);
}

TEST_F(SdlDrawPixels, NineSliceFramesShowNoSeamAtAnyScale) {
    // One colour all over, so a line left between two pieces shows as a darker pixel. The
    // scales of 900 x 1600 and 1200 x 1600 windows among others, frames at fractions of a
    // pixel, and frames breathing or pressed.
    const std::vector<uint8_t> white(30 * 30 * 4, 255);
    const Engine::TextureId picture = Canvas.CreateTexture(30, 30, white);
    std::vector<float> offsets;
    for (int i = 0; i < 40; ++i) {
        offsets.push_back(static_cast<float>(i) * 0.0271f);
    }
    for (const float scale : {900.0f / 1080.0f, 1200.0f / 1440.0f, 1.25f, 1600.0f / 1920.0f}) {
        for (const float breath : {1.0f, 1.0347f, 0.95f}) {
            for (const Vec2 size :
                 {Vec2(130.0f, 130.0f), Vec2(140.0f, 120.0f), Vec2(97.3f, 61.7f)}) {
                for (const float offset : offsets) {
                    List.Clear();
                    QuadDraw q = Box({10.0f + offset, 12.0f + offset}, size, {1, 1, 1, 1});
                    q.Transform = q.Transform * Affine2::Scale(Vec2(breath));
                    q.TextureHandle = picture;
                    q.Border = {10, 10, 10, 10};
                    List.AddQuad(q);
                    const float canvas = static_cast<float>(kSize) / scale;
                    const Vec2 drawn = size * breath;
                    // Rows count down from the canvas's top edge.
                    const float left = 10.0f + offset;
                    const float top = canvas - (12.0f + offset + drawn.y);
                    const int x0 = static_cast<int>(std::ceil(left * scale)) + 1;
                    const int x1 = static_cast<int>((left + drawn.x) * scale) - 2;
                    const int y0 = static_cast<int>(std::ceil(top * scale)) + 1;
                    const int y1 = static_cast<int>((top + drawn.y) * scale) - 2;
                    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 < kSize && y1 < kSize);
                    // The first frames draw the pieces, later ones the frame composed of them.
                    for (int frame = 0; frame < 3; ++frame) {
                        Canvas.Render(List, {canvas, canvas});
                        int missing = 0;
                        for (int y = y0; y <= y1; ++y) {
                            for (int x = x0; x <= x1; ++x) {
                                missing += Testing::PixelAt(*Surface, x, y) !=
                                                   std::array<int, 3>{255, 255, 255}
                                               ? 1
                                               : 0;
                            }
                        }
                        if (missing > 0) {
                            ADD_FAILURE()
                                << "seam at scale " << scale << ", breath " << breath << ", size "
                                << size.x << " x " << size.y << ", +" << offset << ", frame "
                                << frame << ": " << missing << " pixels";
                        }
                    }
                }
            }
        }
    }
}

TEST(SdlDrawPixelsWide, TheReadyGiftBreathingAt900By1600ShowsNoSeam) {
    // Its middle piece's right edge came to 389.499969 pixels and the right piece's left edge
    // to 389.5: a column of felt between them in the frames drawn piece by piece. A canvas 540
    // units across 450 pixels: the scale of a 900-pixel-wide window.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 200, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    {
        SdlRenderer canvas{*native, "/nonexistent"};
        canvas.SetTargetSurface(surface);
        canvas.Background = {0, 0, 0, 1};
        const std::vector<uint8_t> white(120 * 120 * 4, 255);
        QuadDraw q;
        q.Local = {{-240, -100}, {480, 200}};
        q.Transform = Affine2::Translate({270, 120}) * Affine2::Scale(Vec2(1.05f));
        q.Tint = {1, 1, 1, 1};
        q.TextureHandle = canvas.CreateTexture(120, 120, white);
        q.Border = Engine::Vec4(52.0f);
        Engine::DrawList list;
        list.AddQuad(q);
        canvas.Render(list, {540.0f, 240.0f});
        int dark = 0;
        for (int x = 20; x < 430; ++x) {
            dark += Testing::PixelAt(*surface, x, 100) != kWhite ? 1 : 0;
        }
        EXPECT_EQ(dark, 0) << "pixels of background across the frame";
    }
    SDL_DestroyRenderer(native);
    SDL_FreeSurface(surface);
}

TEST_F(SdlDrawPixels, PlainFillsSideBySideLeaveNoLineBetweenThem) {
    // Twelve strips of a fraction of a pixel's width each at a scale that is not whole, as a
    // fade or a bar of cells is laid out.
    for (const float scale : {0.5f, 900.0f / 1080.0f, 1.25f}) {
        List.Clear();
        const float canvas = static_cast<float>(kSize) / scale;
        for (int i = 0; i < 12; ++i) {
            List.AddQuad(Box({10.3f + 11.27f * static_cast<float>(i), 20.0f}, {11.27f, 30.0f},
                             {1, 0, 0, 1}));
        }
        Canvas.Render(List, {canvas, canvas});
        const int row = static_cast<int>((canvas - 35.0f) * scale);
        const int x0 = static_cast<int>(std::ceil(10.3f * scale)) + 1;
        const int x1 = static_cast<int>((10.3f + 11.27f * 12.0f) * scale) - 1;
        for (int x = x0; x <= x1; ++x) {
            EXPECT_EQ(Testing::PixelAt(*Surface, x, row), kRed) << "scale " << scale << ", x " << x;
        }
    }
}

TEST_F(SdlDrawPixels, TextureUpdatesShowInTheNextFrameAndOnlyThere) {
    Canvas.SetPartialRedraw(true);
    std::vector<uint8_t> red(4 * 4 * 4);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    const Engine::TextureId t = Canvas.CreateTexture(4, 4, red);
    ASSERT_NE(t, 0u);
    QuadDraw q = Box({0, 0}, {200, 200}, {1, 1, 1, 1});
    q.TextureHandle = t;
    List.AddQuad(q);
    Render();
    EXPECT_EQ(At(150, 150), kRed);
    // The upper right quarter of the texture turns green (rows run down from the top).
    const std::vector<uint8_t> green{0, 255, 0, 255, 0, 255, 0, 255,
                                     0, 255, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(Canvas.UpdateTexture(t, {2, 0, 2, 2}, green));
    EXPECT_FALSE(Canvas.UpdateTexture(t, {3, 3, 2, 2}, green));
    Render();
    EXPECT_EQ(At(150, 150), kGreen);
    EXPECT_EQ(At(50, 150), kRed);
    EXPECT_EQ(At(150, 50), kRed);
    Canvas.ReleaseTexture(t);
    Render();
    EXPECT_EQ(At(150, 150), kBlack);
}

TEST_F(SdlDrawPixels, LoadedArtIsWhatASpriteDraws) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
        "<rect width='10' height='10' fill='#0000ff'/></svg>";
    ASSERT_TRUE(
        Canvas.AddSprite("rooms/1", {reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}));
    EXPECT_EQ(Canvas.SpriteSize("rooms/1"), Vec2(10, 10));
    const std::string junk = "not a picture";
    EXPECT_FALSE(
        Canvas.AddSprite("rooms/1", {reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}));
    QuadDraw q = Box({0, 0}, {100, 100}, {1, 1, 1, 1});
    q.Sprite = "rooms/1";
    List.AddQuad(q);
    Render();
    EXPECT_EQ(At(50, 50), kBlue);
    Canvas.RemoveSprite("rooms/1");
    Render();
    EXPECT_NE(At(50, 50), kBlue);  // back to the art folder, which has none: a placeholder
}

}  // namespace
}  // namespace Tesk::Sdl

namespace Tesk::Sdl {
namespace {

TEST(SdlSvgSize, ReadsTheViewBoxElseTheSize) {
    struct Case {
        const char* svg;
        std::optional<std::pair<float, float>> size;
    };
    const Case cases[] = {
        {"<svg viewBox='0 0 120 40'>", std::pair{120.0f, 40.0f}},
        {"<svg viewBox=\"0,0,64,32\" width='9' height='9'>", std::pair{64.0f, 32.0f}},
        {"<svg width='30' height='20px'>", std::pair{30.0f, 20.0f}},
        {"<svg viewBox='0 0 -5 10' width='7' height='8'>", std::pair{7.0f, 8.0f}},
        {"<svg>", std::nullopt},
        {"no picture", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SvgSize(c.svg), c.size) << c.svg;
    }
}

}  // namespace
}  // namespace Tesk::Sdl
