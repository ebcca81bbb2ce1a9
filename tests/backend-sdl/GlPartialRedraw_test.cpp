#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend-sdl/SdlRenderer.h"
#include "support/OffscreenGl.h"

namespace Tesk::Sdl {
namespace {

using Engine::Affine2;
using Engine::QuadDraw;
using Engine::Vec2;

constexpr int kSize = 400;

// On a GL renderer of Mesa's on the CPU (llvmpipe, SDL's offscreen video): the back buffer is
// never presented here, so it keeps its pixels as the kept frame of a window does.
class GlPartialRedraw : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (const std::string why = _gl.Open(GetParam(), kSize); !why.empty()) {
            GTEST_SKIP() << why;
        }
        _canvas = std::make_unique<SdlRenderer>(_gl.Native(), "/nonexistent");
        // A background unlike the table's, so a rectangle left unfilled or filled over the
        // table shows.
        _canvas->Background = {1, 0, 0, 1};
        _canvas->SetPartialRedraw(true);
    }
    void TearDown() override { _canvas.reset(); }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> argb = _gl.Pixels();
        EXPECT_EQ(argb.size(), static_cast<size_t>(kSize) * kSize);
        return argb;
    }

    Testing::OffscreenGl _gl;
    std::unique_ptr<SdlRenderer> _canvas;
};

QuadDraw Quad(Engine::TextureId texture, Vec2 middle, Vec2 size, float scale, float alpha) {
    QuadDraw q;
    q.Transform = Affine2::Translate(middle) * Affine2::Scale(Vec2(scale));
    q.Local = {-size * 0.5f, size};
    q.Tint = {1, 1, 1, alpha};
    q.TextureHandle = texture;
    return q;
}

TEST_P(GlPartialRedraw, BreathingOverAnOpaqueTableMatchesAFullRedraw) {
    // An opaque table over part of the canvas (what lies beneath it need not be drawn), a
    // see-through panel on it, and buttons breathing over the table, the panel and the bare
    // background: every frame must look as a whole redraw does.
    std::vector<uint8_t> table(64 * 64 * 4);
    for (size_t i = 0; i < table.size(); i += 4) {
        table[i] = 20;
        table[i + 1] = static_cast<uint8_t>(100 + (i / 4) % 64);
        table[i + 2] = static_cast<uint8_t>(40 + (i / 256) % 64);
        table[i + 3] = 255;
    }
    const Engine::TextureId felt = _canvas->CreateTexture(64, 64, table);
    const std::vector<uint8_t> white(32 * 32 * 4, 255);
    const Engine::TextureId button = _canvas->CreateTexture(32, 32, white);
    Engine::DrawList list;
    const Vec2 canvas(kSize, kSize);
    for (int step = 0; step < 12; ++step) {
        const float breath = 0.9f + 0.02f * static_cast<float>(step % 6);
        list.Clear();
        list.AddQuad(Quad(felt, {200.0f, 150.0f}, {400.0f, 300.0f}, 1.0f, 1.0f));
        list.AddQuad(Quad(button, {120.0f, 200.0f}, {160.0f, 120.0f}, 1.0f, 0.4f));
        list.AddQuad(Quad(button, {120.0f, 200.0f}, {90.0f, 60.0f}, breath, 0.7f));
        list.AddQuad(Quad(button, {300.0f, 300.0f}, {90.0f, 60.0f}, breath, 0.7f));
        _canvas->Render(list, canvas);
        const std::vector<uint32_t> partial = Pixels();
        if (step > 0) {
            EXPECT_LT(_canvas->LastDrawnPixels(), kSize * kSize / 2) << "step " << step;
        }
        _canvas->InvalidateAll();
        _canvas->Render(list, canvas);
        const std::vector<uint32_t> whole = Pixels();
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            differ += partial[i] != whole[i] ? 1 : 0;
        }
        ASSERT_EQ(differ, 0u) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, GlPartialRedraw, ::testing::Values("opengles2", "opengl"));

}  // namespace
}  // namespace Tesk::Sdl
