#include "engine/math/Affine2.h"

#include <cmath>

namespace Tesk::Engine {

Affine2 Affine2::Rotate(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {{c, s}, {-s, c}, {0.0f, 0.0f}};
}

Affine2 Affine2::FromMatrix(const glm::mat4& m) {
    return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

std::optional<Affine2> Affine2::Inverse() const {
    const float det = Determinant();
    // Areas shrunk a millionfold are nothing on screen (a quarter turn about y leaves a
    // cosine of about 1e-8 in float).
    if (std::abs(det) < 1e-6f) {
        return std::nullopt;
    }
    const Vec2 ix{Y.y / det, -X.y / det};
    const Vec2 iy{-Y.x / det, X.x / det};
    const Vec2 it = -(ix * T.x + iy * T.y);
    return Affine2{ix, iy, it};
}

}  // namespace Tesk::Engine
