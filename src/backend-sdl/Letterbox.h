#pragma once

#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace Tesk::Sdl {

using Engine::Vec2;

/// A pixel rectangle with the top-left origin the screen uses.
struct PixelRect {
    float X = 0.0f;
    float Y = 0.0f;
    float W = 0.0f;
    float H = 0.0f;
};

/// How the reference canvas (origin bottom left, y up) sits in a screen of pixels (origin top
/// left, y down): uniformly scaled to fit and centred, with bars on the two spare sides.
struct Letterbox {
    Vec2 Canvas{1080.0f, 1920.0f};
    /// Screen pixels per canvas unit.
    float Scale = 1.0f;
    /// Screen position of the canvas's top-left corner.
    Vec2 Offset{0.0f};

    /// The largest centred fit of `canvas` in a screen of `width` x `height`.
    static Letterbox Fit(Vec2 canvas, int width, int height);

    /// The screen point of a canvas point.
    Vec2 ToScreen(Vec2 canvasPoint) const;
    /// The canvas point under a screen point (outside the canvas when it is in a bar).
    Vec2 ToCanvas(Vec2 screenPoint) const;
    /// The screen rectangle of a canvas rectangle.
    PixelRect ToScreen(const Engine::Rect& rect) const;
    /// The screen rectangle the canvas covers.
    PixelRect CanvasArea() const;
};

}  // namespace Tesk::Sdl
