#pragma once

#include <optional>

#include "engine/math/Math.h"

namespace Tesk::Engine {

/// A 2D affine map, p' = X * p.x + Y * p.y + T: what places a widget on the canvas
/// (translation, rotation, scale and the shear a rotated child of a stretched parent gets).
struct Affine2 {
    Vec2 X{1.0f, 0.0f};
    Vec2 Y{0.0f, 1.0f};
    Vec2 T{0.0f, 0.0f};

    static Affine2 Translate(Vec2 offset) { return {{1.0f, 0.0f}, {0.0f, 1.0f}, offset}; }
    static Affine2 Scale(Vec2 scale) { return {{scale.x, 0.0f}, {0.0f, scale.y}, {0.0f, 0.0f}}; }
    /// Counter-clockwise by `radians` (y up).
    static Affine2 Rotate(float radians);
    /// The x/y part of a 3D transform seen straight on (z dropped).
    static Affine2 FromMatrix(const glm::mat4& m);

    Vec2 Apply(Vec2 p) const { return X * p.x + Y * p.y + T; }
    Vec2 ApplyVector(Vec2 v) const { return X * v.x + Y * v.y; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2 operator*(const Affine2& inner) const {
        return {ApplyVector(inner.X), ApplyVector(inner.Y), Apply(inner.T)};
    }
    float Determinant() const { return X.x * Y.y - X.y * Y.x; }
    /// None when the map squashes the plane flat (a widget scaled to zero).
    std::optional<Affine2> Inverse() const;
    /// No rotation or shear: rectangles stay axis-aligned rectangles.
    bool IsAxisAligned() const { return X.y == 0.0f && Y.x == 0.0f; }
    bool operator==(const Affine2&) const = default;
};

}  // namespace Tesk::Engine
