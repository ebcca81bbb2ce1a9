#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

using Engine::Vec2;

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

/// The root of a UI tree: a reference canvas (1080 x 1920 by default) whose coordinates the
/// input and the renderer share, origin at the bottom left, y up.
class Canvas : public Engine::Component {
public:
    Vec2 ReferenceSize{1080.0f, 1920.0f};
};

/// The layout of a UI element inside its parent element: anchors (fractions of the parent's
/// rectangle), a pivot (fraction of its own), a size added to the anchored span, and the
/// pivot's offset from the anchors. The object's local scale scales the element about its
/// pivot, and that of its ancestors too, so a popup's scale animation moves its hit areas.
class RectTransform : public Engine::Component {
public:
    Vec2 AnchorMin{0.5f};
    Vec2 AnchorMax{0.5f};
    Vec2 Pivot{0.5f};
    Vec2 SizeDelta{100.0f};
    Vec2 AnchoredPosition{0.0f};

    /// Stretches the element over its whole parent.
    void Stretch();
    /// Its rectangle in its own space (relative to its pivot, unscaled).
    Rect LocalRect() const;
    /// Its rectangle on the canvas, every scale applied.
    Rect CanvasRect() const;
    /// Where a point of its own space lands on the canvas, and the scale it lands with.
    struct Mapping {
        Vec2 Offset{0.0f};
        Vec2 Scale{1.0f};
    };
    Mapping ToCanvas() const;
};

}  // namespace Tesk::UI
