#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend-sdl/SdlRenderer.h"

namespace Tesk::Sdl {
namespace {

// A software renderer over a plain surface, as the window's is: its pixels persist.
struct Target {
    // Members are initialised in the order they are declared: the native renderer needs the
    // surface and Canvas needs the native renderer, so these three cannot be reordered.
    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};

    Target() {
        Canvas.SetTargetSurface(Surface);
        std::vector<uint8_t> checker(16 * 16 * 4);
        for (size_t i = 0; i < 16 * 16; ++i) {
            // Squares of four texels: column and row are each divided by 4 and an even sum is
            // dark. Texel 0 gives 0 + 0 and is dark, texel 4 gives 1 + 0 and is light, and texel
            // 68 (column 4, row 1) is light too.
            const bool dark = ((i % 16) / 4 + (i / 16) / 4) % 2 == 0;
            checker[i * 4 + 0] = dark ? 40 : 220;
            checker[i * 4 + 1] = 120;
            checker[i * 4 + 2] = dark ? 200 : 30;
            // The texels are opaque, so where the scene looks faded it is the quad's tint that
            // does it.
            checker[i * 4 + 3] = 255;
        }
        Canvas.RegisterTexture("checker", 16, 16, checker);
    }
    ~Target() {
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }
    std::vector<uint8_t> Pixels() const {
        const auto* bytes = static_cast<const uint8_t*>(Surface->pixels);
        // Copies whole rows by pitch, including the unused fourth byte of each pixel, so the
        // comparison covers that byte as well: 270 * 4 * 480 = 518400 bytes when rows have no
        // padding.
        return {bytes, bytes + static_cast<size_t>(Surface->pitch) * Surface->h};
    }
};

// Builds a square around (x, y) by rotating its four corners by `turn` radians. `size` is half the
// side: with turn 0 and size 120 the corners lie 120 either way, a square of 240. V runs against
// y, so the corners with the lower y before turning take v = 1.
Engine::MeshDraw Quad(float x, float y, float size, float turn) {
    auto mesh = std::make_shared<Engine::Mesh>();
    const float c = std::cos(turn) * size;
    const float s = std::sin(turn) * size;
    const Engine::Vec2 corners[] = {
        {-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
    const Engine::Vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Engine::MeshVertex v;
        v.Position = {x + corners[i].x, y + corners[i].y, 0.0f};
        v.Uv = uvs[i];
        mesh->Vertices.push_back(v);
    }
    mesh->Indices = {0, 1, 2, 0, 2, 3};
    Engine::MeshDraw draw;
    draw.Shape = mesh;
    draw.Texture = "checker";
    return draw;
}

Engine::Rect At(float x, float y, float w, float h) {
    return {{x, y}, {w, h}};
}

Engine::QuadDraw Box(const Engine::Rect& r, Engine::Color tint, std::string sprite = {}) {
    Engine::QuadDraw q;
    q.Transform = Engine::Affine2::Translate(r.Position);
    q.Local = {Engine::Vec2(0.0f), r.Size};
    q.Tint = tint;
    q.Sprite = std::move(sprite);
    return q;
}

// Frame t of a scene where little moves: static tiles and pictures, one sliding bar over a
// stretched picture, a picture growing in, one turning quad and one turning mesh, a tile and a
// text that fade, a clipped list that scrolls, a radial dial that fills and a texture painted a
// band at a time.
void DrawFrame(SdlRenderer& r, Engine::DrawList& list, Engine::TextureId painted, int t) {
    list.Clear();
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>(i % 4) * 260.0f + 20.0f;
        const float y = static_cast<float>(i / 4) * 300.0f + 40.0f;
        list.AddQuad(Box(At(x, y, 240.0f, 260.0f), {0.2f, 0.5f, 0.3f, 1.0f}));
        list.AddQuad(Box(At(x + 40.0f, y + 40.0f, 160.0f, 160.0f), {1, 1, 1, 0.8f}, "checker"));
    }
    // A stretched, faded picture the sliding bar's redraws cut through, and one growing in.
    list.AddQuad(Box(At(100.0f, 860.0f, 700.0f, 150.0f), {1, 0.9f, 0.8f, 0.6f}, "checker"));
    list.AddQuad(Box(At(40.0f, 1040.0f, 100.0f + static_cast<float>(t) * 9.0f, 90.0f),
                     {1, 1, 1, 0.5f}, "checker"));
    list.AddQuad(
        Box(At(static_cast<float>(t * 37 % 900), 900.0f, 180.0f, 60.0f), {0.9f, 0.2f, 0.1f, 0.7f}));
    list.AddQuad(
        Box(At(560.0f, 1500.0f, 200.0f, 200.0f), {1, 1, 1, static_cast<float>(t % 10) / 10.0f}));
    Engine::QuadDraw turned = Box(At(0, 0, 160.0f, 100.0f), {1, 1, 1, 1}, "checker");
    turned.Local = At(-80.0f, -50.0f, 160.0f, 100.0f);
    turned.Transform = Engine::Affine2::Translate({820.0f, 1250.0f}) *
                       Engine::Affine2::Rotate(static_cast<float>(t) * 0.2f);
    list.AddQuad(turned);
    Engine::QuadDraw dial = Box(At(60.0f, 1500.0f, 150.0f, 150.0f), {0.9f, 0.8f, 0.2f, 1});
    dial.Fill = Engine::FillMethod::Radial;
    dial.FillAmount = static_cast<float>(t % 13 + 1) / 14.0f;
    list.AddQuad(dial);
    list.AddQuad(Box(At(260.0f, 1500.0f, 128.0f, 128.0f), {1, 1, 1, 1}));
    Engine::QuadDraw paint = Box(At(260.0f, 1500.0f, 128.0f, 128.0f), {1, 1, 1, 1});
    paint.TextureHandle = painted;
    list.AddQuad(paint);
    list.AddMesh(Quad(300.0f, 1200.0f, 120.0f, static_cast<float>(t) * 0.3f));
    list.PushClip(At(600.0f, 1720.0f, 400.0f, 150.0f));
    for (int row = 0; row < 6; ++row) {
        list.AddQuad(
            Box(At(600.0f, 1680.0f + static_cast<float>(row * 50 + (t * 7) % 50), 400.0f, 44.0f),
                {0.3f, 0.3f + 0.1f * static_cast<float>(row), 0.8f, 1.0f}));
    }
    list.PopClip();
    std::vector<Engine::TextRun> frame(1);
    frame[0].Text = "Frame " + std::to_string(t);
    list.AddText({Engine::Affine2::Translate({40.0f, 1800.0f}),
                  At(0, 0, 600.0f, 80.0f),
                  &frame,
                  48.0f,
                  {1, 1, 1, 1},
                  Engine::TextAlignment::Left});
    std::vector<Engine::TextRun> words(1);
    words[0].Text = "Tuğçe, Aydın and a word far too long for its box";
    list.AddText({Engine::Affine2::Translate({300.0f, 1250.0f}),
                  At(0, 0, 200.0f, 60.0f),
                  &words,
                  40.0f,
                  {1, 0.9f, 0.2f, static_cast<float>(t % 5 + 1) / 5.0f},
                  Engine::TextAlignment::Center});
    r.Render(list, {1080.0f, 1920.0f});
}

// The same band of the painted texture changes each frame in both targets.
void PaintBand(SdlRenderer& r, Engine::TextureId texture, int t) {
    std::vector<uint8_t> band(128 * 16 * 4);
    for (size_t i = 0; i < band.size(); i += 4) {
        // The cast wraps past 255: frame 13 gives 260, stored as 4. The red value still differs
        // between any two of the forty frames.
        band[i] = static_cast<uint8_t>(t * 20);
        band[i + 1] = 90;
        band[i + 2] = static_cast<uint8_t>(i / 8);
        band[i + 3] = 255;
    }
    // The band is 16 rows high and moves down one place a frame, so frames 0 to 7 cover all 128
    // rows and frame 8 starts over at the top.
    ASSERT_TRUE(r.UpdateTexture(texture, {0, (t % 8) * 16, 128, 16}, band));
}

TEST(SdlPartialRedraw, EveryFrameMatchesAFullRedrawWhileDrawingLess) {
    Target partial;
    partial.Canvas.SetPartialRedraw(true);
    Target full;
    Engine::DrawList list;
    const std::vector<uint8_t> blank(128 * 128 * 4, 0);
    // Each renderer creates its own texture from the same clear texels, and each id is used only
    // with the renderer that returned it.
    const Engine::TextureId paintedPartial = partial.Canvas.CreateTexture(128, 128, blank);
    const Engine::TextureId paintedFull = full.Canvas.CreateTexture(128, 128, blank);
    for (int t = 0; t < 40; ++t) {
        PaintBand(partial.Canvas, paintedPartial, t);
        PaintBand(full.Canvas, paintedFull, t);
        DrawFrame(partial.Canvas, list, paintedPartial, t);
        DrawFrame(full.Canvas, list, paintedFull, t);
        const auto a = partial.Pixels();
        const auto b = full.Pixels();
        size_t differ = 0;
        size_t first = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            // Counts each differing byte but remembers only the first position, because the
            // increment is tested before it takes effect.
            if (a[i] != b[i] && differ++ == 0) {
                first = i;
            }
        }
        ASSERT_EQ(differ, 0u) << "frame " << t << ", first at byte " << first << " (row "
                              << first / static_cast<size_t>(partial.Surface->pitch) << ")";
        // Frame 0 is left out because nothing has been drawn before it that could be kept.
        if (t > 0) {
            EXPECT_LT(partial.Canvas.LastDrawnPixels(), full.Canvas.LastDrawnPixels() / 2);
        }
    }
    // A still frame draws nothing at all.
    DrawFrame(partial.Canvas, list, paintedPartial, 39);
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), 0);
    partial.Canvas.InvalidateAll();
    DrawFrame(partial.Canvas, list, paintedPartial, 39);
    // The full renderer last drew frame 39 too, so its count is the right one for the same scene
    // drawn whole.
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), full.Canvas.LastDrawnPixels());
}

// Our coin: a gold disc in a darker rim.
constexpr std::string_view kCoin =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)"
    R"(<circle cx="16" cy="16" r="15" fill="#a8740c"/><circle cx="16" cy="16" r="11" )"
    R"(fill="#f7c843"/></svg>)";

// A picture slow to raster: many soft discs over one another, so the worker is still busy
// with it when what was asked after it should have come.
std::string SlowArt() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)";
    for (int i = 0; i < 12; ++i) {
        svg += "<circle cx=\"" + std::to_string(50 + i % 7) + "\" cy=\"" +
               std::to_string(50 + i % 5) + "\" r=\"" + std::to_string(40 + i % 11) +
               "\" fill=\"#3060a0\" fill-opacity=\"0.05\"/>";
    }
    return svg + "</svg>";
}

struct Reward {
    bool Text = true;
    /// A dark bar flashes over the reward.
    bool Flash = false;
    /// A large, slow picture is drawn apart from the reward.
    bool Slow = false;
};

// A reward of gold with its coin on a panel, as the match's score panel shows one.
void DrawReward(SdlRenderer& r, Engine::DrawList& list, const Reward& scene) {
    list.Clear();
    list.AddQuad(Box(At(60.0f, 1400.0f, 960.0f, 300.0f), {0.1f, 0.15f, 0.3f, 1.0f}));
    std::vector<Engine::TextRun> runs(2);
    runs[0].Text = "+250 ";
    runs[1].SpriteIndex = 0;
    if (scene.Text) {
        list.AddText({Engine::Affine2::Translate({100.0f, 1450.0f}),
                      At(0, 0, 880.0f, 200.0f),
                      &runs,
                      120.0f,
                      {1, 1, 1, 1},
                      Engine::TextAlignment::Center});
    }
    if (scene.Flash) {
        list.AddQuad(Box(At(80.0f, 1420.0f, 920.0f, 260.0f), {0, 0, 0, 0.3f}));
    }
    // Last, so the reward's commands keep their places when the picture arrives.
    if (scene.Slow) {
        list.AddQuad(Box(At(-6000.0f, -6000.0f, 6500.0f, 6500.0f), {1, 1, 1, 1}, "Slow"));
    }
    r.Render(list, {1080.0f, 1920.0f});
}

// Frames as the window draws them while its worker rasters the art they asked for.
void DrawUntilArrived(SdlRenderer& r, Engine::DrawList& list, const Reward& scene) {
    for (int i = 0; i < 10000 && (i == 0 || r.PendingArt() > 0); ++i) {
        DrawReward(r, list, scene);
        SDL_Delay(1);
    }
    ASSERT_EQ(r.PendingArt(), 0u) << "the worker never finished";
}

// Pixels gold shows in (and neither the panel, the text nor the dark bar does).
size_t GoldPixels(const Target& t) {
    const std::vector<uint8_t> px = t.Pixels();
    size_t gold = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        gold += px[i + 2] > px[i] + 90 ? 1 : 0;  // RGB888 in memory: blue, green, red
    }
    return gold;
}

void ExpectSamePixels(const Target& a, const Target& b) {
    const std::vector<uint8_t> pa = a.Pixels();
    const std::vector<uint8_t> pb = b.Pixels();
    size_t differ = 0;
    size_t first = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i] != pb[i] && differ++ == 0) {
            first = i;
        }
    }
    EXPECT_EQ(differ, 0u) << "first at row " << first / static_cast<size_t>(a.Surface->pitch);
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The window's art is rastered on a worker; a text left alone by partial redraw for longer than
// an unused raster is kept must still have its coin when its area is drawn again.
TEST(SdlPartialRedraw, AnIconLeftOnScreenLongIsThereWhenItsAreaIsDrawnAgain) {
    Target partial;
    partial.Canvas.SetPartialRedraw(true);
    partial.Canvas.SetAsyncArt(true);
    Target full;
    for (Target* t : {&partial, &full}) {
        ASSERT_TRUE(t->Canvas.AddSprite("Gold", BytesOf(kCoin)));
    }
    Engine::DrawList list;
    DrawUntilArrived(partial.Canvas, list, {});
    for (int i = 0; i < 400; ++i) {
        DrawReward(partial.Canvas, list, {});
    }
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), 0);
    DrawUntilArrived(partial.Canvas, list, {.Flash = true});
    DrawReward(partial.Canvas, list, {.Flash = true});
    DrawReward(full.Canvas, list, {.Flash = true});
    ASSERT_GT(GoldPixels(full), 100u) << "the coin should show";
    ExpectSamePixels(partial, full);
}

// A coin whose raster comes after the text has been drawn without it for a few frames.
TEST(SdlPartialRedraw, AnIconWhoseRasterArrivesLateIsDrawnWhenItComes) {
    Target partial;
    partial.Canvas.SetPartialRedraw(true);
    partial.Canvas.SetAsyncArt(true);
    Target full;
    const std::string slow = SlowArt();
    for (Target* t : {&partial, &full}) {
        ASSERT_TRUE(t->Canvas.AddSprite("Gold", BytesOf(kCoin)));
        ASSERT_TRUE(t->Canvas.AddSprite("Slow", BytesOf(slow)));
    }
    Engine::DrawList list;
    // The worker takes the picture first; the coin, asked for a frame later, waits behind it
    // while the text is drawn a few frames without it.
    DrawReward(partial.Canvas, list, {.Text = false, .Slow = true});
    for (int i = 0; i < 6; ++i) {
        DrawReward(partial.Canvas, list, {.Slow = true});
    }
    ASSERT_GT(partial.Canvas.PendingArt(), 0u) << "the slow picture should hold the worker";
    DrawUntilArrived(partial.Canvas, list, {.Slow = true});
    DrawReward(partial.Canvas, list, {.Slow = true});
    DrawReward(full.Canvas, list, {.Slow = true});
    ASSERT_GT(GoldPixels(full), 100u) << "the coin should show";
    ExpectSamePixels(partial, full);
}

}  // namespace
}  // namespace Tesk::Sdl
