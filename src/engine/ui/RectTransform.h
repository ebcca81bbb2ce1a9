#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Affine2.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

using Engine::Rect;
using Engine::Vec2;

/// The root of a UI tree. Its rectangle is the engine's canvas: 1080 units wide (the
/// reference width) and as tall as the screen's shape makes it, at least 1920, origin at the
/// bottom left, y up; the input and the renderer share it. A canvas below the root with
/// `OverrideSorting` starts a layer of its own: layers draw by `SortingOrder` (equal orders
/// in hierarchy order), so an overlay (a popup, a tutorial's shade and what it lifts above
/// it) draws and takes touches above everything of a lower order.
class Canvas : public Engine::Component {
public:
    /// The reference canvas the art was laid out for.
    Vec2 ReferenceSize{1080.0f, 1920.0f};
    int32_t SortingOrder = 0;
    /// On a canvas below a root: draw as a layer of its own at `SortingOrder`.
    bool OverrideSorting = false;

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Canvas; }
};

/// The layout of a UI element inside its parent element: anchors (fractions of the parent's
/// rectangle), a pivot (fraction of its own), a size added to the anchored span, and the
/// pivot's offset from the anchors. The object's transform then acts about the pivot: its
/// local position offsets it (move and shake tweens), its rotation turns it (about z in the
/// plane; about x or y it foreshortens, as a card flip does) and its scale scales it, through
/// the whole hierarchy. Hit tests follow the same placement, so a rotated button takes
/// touches where it is drawn.
class RectTransform : public Engine::Component {
public:
    Vec2 AnchorMin{0.5f};
    Vec2 AnchorMax{0.5f};
    Vec2 Pivot{0.5f};
    Vec2 SizeDelta{100.0f};
    Vec2 AnchoredPosition{0.0f};

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Layout; }

    /// Stretches the element over its whole parent.
    void Stretch();
    /// Its rectangle in its own space (relative to its pivot, unscaled).
    Rect LocalRect() const;
    /// The smallest canvas rectangle that holds it, every transform applied.
    Rect CanvasRect() const;
    /// Its own space to canvas units (3D: z towards the viewer).
    glm::mat4 CanvasModel() const;
    /// Its own space to the canvas, seen straight on.
    Engine::Affine2 CanvasMatrix() const;
    Vec2 LocalToCanvas(Vec2 localPoint) const { return CanvasMatrix().Apply(localPoint); }
    /// The point of its own space under a canvas point; none when it is squashed flat.
    std::optional<Vec2> CanvasToLocal(Vec2 canvasPoint) const;
    /// Whether a canvas point falls on it as drawn (rotation included).
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;

    /// Where its pivot lands on the canvas and the scale it lands with (axis-aligned view).
    struct Mapping {
        Vec2 Offset{0.0f};
        Vec2 Scale{1.0f};
    };
    Mapping ToCanvas() const;

    /// Moves the object under `parent` (none: a root) keeping where it shows on the canvas:
    /// the anchors collapse to a point of the new parent and the position, rotation and
    /// scale are worked out again. Lifting a widget above a shade uses it.
    void SetParentKeepingPlace(Engine::GameObject* parent);
};

/// Canvas units per world unit: distances given in world units (a die's flight, a shake's
/// strength) are this many canvas units.
inline constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

}  // namespace Tesk::UI
