#include <SDL.h>
#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "backend-sdl/SdlRenderer.h"
#include "support/SurfacePixels.h"

namespace Tesk::Sdl {
namespace {

using Engine::QuadDraw;
using Engine::Vec2;

constexpr std::string_view kRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
    R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";

// The window's renderer: a software one over a surface, its art rastered on the worker.
struct Window {
    SDL_Surface* Surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, "/nonexistent"};
    Engine::DrawList Picture;
    Engine::DrawList Nothing;

    Window() {
        Canvas.SetTargetSurface(Surface);
        Canvas.SetPartialRedraw(true);
        Canvas.SetAsyncArt(true);
        Canvas.Background = {0, 0, 0, 1};
        const std::string_view svg = kRed;
        EXPECT_TRUE(Canvas.AddSprite(
            "Red", std::span(reinterpret_cast<const uint8_t*>(svg.data()), svg.size())));
        QuadDraw q;
        q.Transform = Engine::Affine2::Translate({50, 50});
        q.Local = {Vec2(0.0f), {100, 100}};
        q.Tint = {1, 1, 1, 1};
        q.Sprite = "Red";
        Picture.AddQuad(q);
    }
    ~Window() {
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }
    bool PictureShows() const {
        return Testing::PixelAt(*Surface, 100, 100) == std::array<int, 3>{255, 0, 0};
    }
};

TEST(SdlPreparedArt, APreparedPictureShowsInTheFirstFrameThatDrawsIt) {
    Window w;
    w.Canvas.Prepare(w.Picture, {200, 200});
    EXPECT_EQ(w.Canvas.PendingArt(), 0u) << "a frame must not wait for a prepared picture";
    // A frame that draws other things, with all of its own art, hands the picture to the
    // worker; the next frame after it is made holds it.
    w.Canvas.Render(w.Nothing, {200, 200});
    w.Canvas.FinishPendingArt();
    w.Canvas.Render(w.Picture, {200, 200});
    EXPECT_EQ(w.Canvas.PendingArt(), 0u);
    EXPECT_TRUE(w.PictureShows()) << "the first frame that draws it should hold it";
}

TEST(SdlPreparedArt, APreparedPictureDrawnBeforeItIsMadeIsWaitedForAsAnyOther) {
    Window w;
    w.Canvas.Prepare(w.Picture, {200, 200});
    w.Canvas.Render(w.Picture, {200, 200});
    EXPECT_EQ(w.Canvas.PendingArt(), 1u) << "the frame lacks a picture it draws";
    w.Canvas.FinishPendingArt();
    w.Canvas.Render(w.Picture, {200, 200});
    EXPECT_TRUE(w.PictureShows());
}

}  // namespace
}  // namespace Tesk::Sdl
