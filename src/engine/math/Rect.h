#pragma once

#include "engine/math/Math.h"

namespace Tesk::Engine {

/// An axis-aligned rectangle in canvas units: `Position` is its bottom-left corner.
struct Rect {
    Vec2 Position{0.0f};
    Vec2 Size{0.0f};

    Vec2 Min() const { return Position; }
    Vec2 Max() const { return Position + Size; }
    Vec2 Center() const { return Position + Size * 0.5f; }
    bool Contains(Vec2 point) const {
        return point.x >= Position.x && point.y >= Position.y && point.x <= Position.x + Size.x &&
               point.y <= Position.y + Size.y;
    }
    bool operator==(const Rect&) const = default;
};

/// The part two rectangles share (empty, with zero size, when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace Tesk::Engine
