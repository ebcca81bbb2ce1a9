#pragma once

#include <optional>

#include <glm/mat4x4.hpp>

#include "engine/math/Affine2.h"
#include "engine/math/Rect.h"

namespace Tesk::Engine {

/// Where an element is when it draws: its rectangle in its own units (relative to its
/// pivot), the 3D placement of its space on the canvas (canvas units, z towards the viewer)
/// and that placement seen straight on, and the alpha of the groups above it.
struct DrawContext {
    Rect Local;
    glm::mat4 Model{1.0f};
    Affine2 Matrix;
    float Alpha = 1.0f;

    /// The canvas rectangle that holds the element (its bounds once placed).
    Rect Bounds() const;
};

/// The canvas rectangle that holds `local` once `matrix` places it.
Rect BoundsOf(const Affine2& matrix, const Rect& local);

}  // namespace Tesk::Engine
