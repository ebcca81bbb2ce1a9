#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backend-sdl/DrawCommand.h"

namespace Tesk::Sdl {

/// What of a frame must be drawn: all of it, or only the dirty rectangles (which never
/// overlap).
struct Damage {
    bool Full = true;
    std::vector<SDL_Rect> Dirty;
};

/// Tells what changed between this frame's commands and the last frame's. With partial
/// redraw on (the software renderer, whose target keeps its pixels between presents) that is
/// the rectangles where commands differ, matched by who drew them, so a row scrolling out of
/// its list or a popup appearing dirties only its own pixels; drawing those rectangles from
/// the background up gives the picture a full redraw gives. It keeps the last frame drawn,
/// its canvas and background, and whether the next frame must be drawn whole.
class DamageTracker {
public:
    /// Redraw only what changed: for the software renderer only, whose target keeps its pixels.
    void SetPartial(bool on) { _partial = on; }
    /// Whether only what changed is redrawn.
    bool Partial() const { return _partial; }
    /// The renderer cuts what it draws to the clip without changing a drawn pixel (a GPU's
    /// scissor): a dirty rectangle that cuts a scaled picture need not grow over all of it.
    void SetClipsExact(bool on) { _clipsExact = on; }
    /// The next frame is drawn whole (the target was replaced or its pixels are unknown).
    void InvalidateAll() { _forceFull = true; }

    /// What of `frame` must be drawn over the last frame's picture, on `canvas` filled with
    /// `background`.
    Damage Compare(const std::vector<DrawCommand>& frame, const SDL_Rect& canvas,
                   const Engine::Color& background) const;
    /// Keeps `frame`, now drawn, as the frame the next is compared with, leaving `frame`
    /// empty; returns whether its picture differs from the one before (`drawnPixels` were
    /// drawn again).
    bool Remember(std::vector<DrawCommand>& frame, const SDL_Rect& canvas,
                  const Engine::Color& background, int64_t drawnPixels);

private:
    /// Whether the canvas, its background and the target's pixels are as the last frame left.
    bool SameGround(const SDL_Rect& canvas, const Engine::Color& background) const;
    /// The rectangles where `frame` differs from the last frame, merged, not yet grown.
    std::vector<SDL_Rect> Changes(const std::vector<DrawCommand>& frame) const;
    static void GrowOverScaledPictures(const std::vector<DrawCommand>& frame,
                                       std::vector<SDL_Rect>& dirty);

    bool _partial = false;
    bool _clipsExact = false;
    bool _forceFull = true;
    std::vector<DrawCommand> _previous;
    SDL_Rect _previousClip{};
    Engine::Color _previousBackground{};
};

}  // namespace Tesk::Sdl
