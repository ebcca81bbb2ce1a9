#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "backend-sdl/DamageTracker.h"

namespace Tesk::Sdl {
namespace {

// Who drew the frame's two commands.
const int kSource = 0;

// A background picture drawn scaled by SDL (not by our blits) and a small fill over it.
std::vector<DrawCommand> Frame(const Engine::Color& fill) {
    DrawCommand background;
    background.What = DrawCommand::Kind::Image;
    background.Picture = {reinterpret_cast<SDL_Texture*>(1), 100, 100, false};
    background.Target = {0, 0, 400, 400};
    background.Bounds = {0, 0, 400, 400};
    background.Clip = background.Bounds;
    background.Tint = {1, 1, 1, 1};
    background.Key = {&kSource, 0};
    DrawCommand spot;
    spot.What = DrawCommand::Kind::Rect;
    spot.Key = {&kSource, 1};
    spot.Bounds = {10, 10, 20, 20};
    spot.Clip = background.Bounds;
    spot.Tint = fill;
    return {background, spot};
}

TEST(SdlDamageTracker, AChangeOverAScaledPictureGrowsOnlyWhereAClipChangesItsPixels) {
    // SDL's software renderer scales the clipped part of a picture anew; a GPU's scissor cuts
    // a whole draw's pixels.
    for (const bool exact : {false, true}) {
        DamageTracker tracker;
        tracker.SetPartial(true);
        tracker.SetClipsExact(exact);
        const SDL_Rect canvas{0, 0, 1000, 1000};
        std::vector<DrawCommand> first = Frame({1, 0, 0, 1});
        tracker.Remember(first, canvas, {0, 0, 0, 1}, 1);
        const Damage damage = tracker.Compare(Frame({0, 1, 0, 1}), canvas, {0, 0, 0, 1});
        ASSERT_FALSE(damage.Full);
        ASSERT_EQ(damage.Dirty.size(), 1u);
        const SDL_Rect want = exact ? SDL_Rect{10, 10, 20, 20} : SDL_Rect{0, 0, 400, 400};
        EXPECT_TRUE(SameRect(damage.Dirty[0], want))
            << (exact ? "exact" : "software") << ": " << damage.Dirty[0].x << ","
            << damage.Dirty[0].y << " " << damage.Dirty[0].w << "x" << damage.Dirty[0].h;
    }
}

}  // namespace
}  // namespace Tesk::Sdl
