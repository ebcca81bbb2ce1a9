#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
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

constexpr int kSize = 800;

// A GL renderer of Mesa's on the CPU (llvmpipe) in a window nobody sees: SDL's offscreen
// video through EGL. Machines without one skip.
class GlNineSlice : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (const std::string why = _gl.Open(GetParam(), kSize); !why.empty()) {
            GTEST_SKIP() << why;
        }
        _canvas = std::make_unique<SdlRenderer>(_gl.Native(), "/nonexistent");
        _canvas->Background = {0, 0, 0, 1};
    }
    void TearDown() override { _canvas.reset(); }
    // The red byte of every pixel, rows from the top.
    std::vector<uint8_t> Reds() {
        std::vector<uint8_t> reds;
        for (const uint32_t p : _gl.Pixels()) {
            reds.push_back(static_cast<uint8_t>(p >> 16));
        }
        EXPECT_EQ(reds.size(), static_cast<size_t>(kSize) * kSize);
        return reds;
    }

    Testing::OffscreenGl _gl;
    std::unique_ptr<SdlRenderer> _canvas;
};

TEST_P(GlNineSlice, FramesShowNoSeamAtScalesThatAreNotWhole) {
    // One colour all over, so a line left between two pieces shows as a dark pixel. Buttons
    // with the button art's border, breathing about their middle as the ready gift does, at
    // the scale of 900 x 1600 and 1200 x 1600 windows and two others; the gift at 900 x 1600
    // (its middle at 270, breathing to 1.05) once left a column of felt.
    const std::vector<uint8_t> white(120 * 120 * 4, 255);
    const Engine::TextureId picture = _canvas->CreateTexture(120, 120, white);
    Engine::DrawList list;
    int seams = 0;
    for (const float scale : {900.0f / 1080.0f, 0.75f, 1.25f}) {
        for (int step = 0; step <= 20 && seams < 5; ++step) {
            const float breath = 0.95f + 0.005f * static_cast<float>(step);
            for (const Vec2 size : {Vec2(480.0f, 200.0f), Vec2(97.3f, 161.7f)}) {
                for (const float middle : {270.0f, 301.13f}) {
                    list.Clear();
                    QuadDraw q;
                    q.Transform = Affine2::Translate(Vec2(middle)) * Affine2::Scale(Vec2(breath));
                    q.Local = {-size * 0.5f, size};
                    q.Tint = {1, 1, 1, 1};
                    q.TextureHandle = picture;
                    q.Border = Engine::Vec4(52.0f);
                    list.AddQuad(q);
                    const float canvas = static_cast<float>(kSize) / scale;
                    _canvas->Render(list, {canvas, canvas});
                    const std::vector<uint8_t> reds = Reds();
                    const Vec2 low = Vec2(middle) - size * breath * 0.5f;
                    const Vec2 high = Vec2(middle) + size * breath * 0.5f;
                    const int x0 = static_cast<int>(std::ceil(low.x * scale)) + 1;
                    const int x1 = static_cast<int>(high.x * scale) - 2;
                    const int y0 = static_cast<int>(std::ceil((canvas - high.y) * scale)) + 1;
                    const int y1 = static_cast<int>((canvas - low.y) * scale) - 2;
                    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 < kSize && y1 < kSize);
                    int dark = 0;
                    for (int y = y0; y <= y1; ++y) {
                        for (int x = x0; x <= x1; ++x) {
                            dark += reds[static_cast<size_t>(y * kSize + x)] < 250 ? 1 : 0;
                        }
                    }
                    if (dark > 0) {
                        ++seams;
                        ADD_FAILURE() << "seam at scale " << scale << ", breath " << breath
                                      << ", size " << size.x << " x " << size.y << ", middle "
                                      << middle << ": " << dark << " pixels";
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, GlNineSlice, ::testing::Values("opengles2", "opengl"));

}  // namespace
}  // namespace Tesk::Sdl
