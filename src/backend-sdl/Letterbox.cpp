#include "backend-sdl/Letterbox.h"

#include <algorithm>

namespace Tesk::Sdl {

Letterbox Letterbox::Fit(Vec2 canvas, int width, int height) {
    Letterbox box;
    box.Canvas = canvas;
    const Vec2 screen{static_cast<float>(std::max(width, 1)),
                      static_cast<float>(std::max(height, 1))};
    box.Scale = std::min(screen.x / canvas.x, screen.y / canvas.y);
    box.Offset = (screen - canvas * box.Scale) * 0.5f;
    return box;
}

Vec2 Letterbox::ToScreen(Vec2 canvasPoint) const {
    return {Offset.x + canvasPoint.x * Scale, Offset.y + (Canvas.y - canvasPoint.y) * Scale};
}

Vec2 Letterbox::ToCanvas(Vec2 screenPoint) const {
    return {(screenPoint.x - Offset.x) / Scale, Canvas.y - (screenPoint.y - Offset.y) / Scale};
}

PixelRect Letterbox::ToScreen(const Engine::Rect& rect) const {
    // The canvas rectangle's top edge is its highest y.
    const Vec2 topLeft = ToScreen({rect.Position.x, rect.Position.y + rect.Size.y});
    return {topLeft.x, topLeft.y, rect.Size.x * Scale, rect.Size.y * Scale};
}

PixelRect Letterbox::CanvasArea() const {
    return {Offset.x, Offset.y, Canvas.x * Scale, Canvas.y * Scale};
}

}  // namespace Tesk::Sdl
