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
    Engine::MeshDraw mesh;
    mesh.Texture = "checker";
    const float c = std::cos(turn) * size;
    const float s = std::sin(turn) * size;
    const Engine::Vec2 corners[] = {
        {-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
    const Engine::Vec2 uvs[] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Engine::MeshVertex v;
        v.Position = {x + corners[i].x, y + corners[i].y, 0.0f};
        v.Uv = uvs[i];
        mesh.Vertices.push_back(v);
    }
    mesh.Indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Frame t of a scene where little moves: static tiles and pictures, one sliding bar, one
// turning quad, and a tile that fades.
UI::Rect At(float x, float y, float w, float h) {
    return {{x, y}, {w, h}};
}

void DrawFrame(SdlRenderer& r, int t) {
    r.BeginFrame({1080.0f, 1920.0f});
    for (int i = 0; i < 24; ++i) {
        const float x = static_cast<float>(i % 4) * 260.0f + 20.0f;
        const float y = static_cast<float>(i / 4) * 300.0f + 40.0f;
        r.DrawRect(At(x, y, 240.0f, 260.0f), {0.2f, 0.5f, 0.3f, 1.0f});
        r.DrawImage(At(x + 40.0f, y + 40.0f, 160.0f, 160.0f), "checker", {1, 1, 1, 0.8f}, 1.0f);
    }
    r.DrawRect(At(static_cast<float>(t * 37 % 900), 900.0f, 180.0f, 60.0f),
               {0.9f, 0.2f, 0.1f, 0.7f});
    r.DrawRect(At(560.0f, 1500.0f, 200.0f, 200.0f),
               {1.0f, 1.0f, 1.0f, static_cast<float>(t % 10) / 10.0f});
    r.DrawMesh(Quad(300.0f, 1200.0f, 120.0f, static_cast<float>(t) * 0.3f));
    std::vector<UI::TextRun> label(1);
    label[0].Text = "Frame " + std::to_string(t);
    r.DrawText(At(40.0f, 1800.0f, 600.0f, 80.0f), label, 48.0f, {1, 1, 1, 1},
               UI::TextAlignment::Left);
    label[0].Text = "Tuğçe, Aydın and a word far too long for its box";
    r.DrawText(At(300.0f, 1250.0f, 200.0f, 60.0f), label, 40.0f, {1, 0.9f, 0.2f, 1},
               UI::TextAlignment::Center);
    r.EndFrame();
}

TEST(SdlPartialRedraw, EveryFrameMatchesAFullRedrawWhileDrawingLess) {
    Target partial;
    partial.Canvas.SetPartialRedraw(true);
    Target full;
    for (int t = 0; t < 40; ++t) {
        DrawFrame(partial.Canvas, t);
        DrawFrame(full.Canvas, t);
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
    DrawFrame(partial.Canvas, 39);
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), 0);
    partial.Canvas.InvalidateAll();
    DrawFrame(partial.Canvas, 39);
    EXPECT_EQ(partial.Canvas.LastDrawnPixels(), full.Canvas.LastDrawnPixels());
}

}  // namespace
}  // namespace Tesk::Sdl
