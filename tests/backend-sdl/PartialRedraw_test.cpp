#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "backend-sdl/SdlRenderer.h"

namespace Tesk::Sdl {
namespace {

// A software renderer over a plain surface, as the window's is: its pixels persist.
struct Target {
    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, 270, 480, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};

    Target() {
        Canvas.SetTargetSurface(Surface);
        std::vector<uint8_t> checker(16 * 16 * 4);
        for (size_t i = 0; i < 16 * 16; ++i) {
            const bool dark = ((i % 16) / 4 + (i / 16) / 4) % 2 == 0;
            checker[i * 4 + 0] = dark ? 40 : 220;
            checker[i * 4 + 1] = 120;
            checker[i * 4 + 2] = dark ? 200 : 30;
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
        return {bytes, bytes + static_cast<size_t>(Surface->pitch) * Surface->h};
    }
};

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
        band[i] = static_cast<uint8_t>(t * 20);
        band[i + 1] = 90;
        band[i + 2] = static_cast<uint8_t>(i / 8);
        band[i + 3] = 255;
    }
    ASSERT_TRUE(r.UpdateTexture(texture, {0, (t % 8) * 16, 128, 16}, band));
}

TEST(SdlPartialRedraw, EveryFrameMatchesAFullRedrawWhileDrawingLess) {
    Target partial;
    partial.Canvas.SetPartialRedraw(true);
    Target full;
    Engine::DrawList list;
    const std::vector<uint8_t> blank(128 * 128 * 4, 0);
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
            if (a[i] != b[i] && differ++ == 0) {
                first = i;
            }
        }
        ASSERT_EQ(differ, 0u) << "frame " << t << ", first at byte " << first << " (row "
                              << first / static_cast<size_t>(partial.Surface->pitch) << ")";
        if (t > 0) {
            EXPECT_LT(partial.Canvas.LastDrawnPixels(), full.Canvas.LastDrawnPixels() / 2);
        }
    }
    // A still frame draws nothing at all.
    DrawFrame(partial.Canvas, list, paintedPartial, 39);
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), 0);
    partial.Canvas.InvalidateAll();
    DrawFrame(partial.Canvas, list, paintedPartial, 39);
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), full.Canvas.LastDrawnPixels());
}

}  // namespace
}  // namespace Tesk::Sdl
