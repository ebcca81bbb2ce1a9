#include "engine/render/DrawContext.h"

#include <algorithm>

namespace Tesk::Engine {

Rect BoundsOf(const Affine2& matrix, const Rect& local) {
    if (matrix.IsAxisAligned()) {
        const Vec2 a = matrix.Apply(local.Min());
        const Vec2 b = matrix.Apply(local.Max());
        const Vec2 low = glm::min(a, b);
        return {low, glm::max(a, b) - low};
    }
    Vec2 low(1e30f);
    Vec2 high(-1e30f);
    for (const Vec2 corner : {local.Min(), local.Max(), Vec2(local.Min().x, local.Max().y),
                              Vec2(local.Max().x, local.Min().y)}) {
        const Vec2 p = matrix.Apply(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high - low};
}

Rect DrawContext::Bounds() const {
    return BoundsOf(Matrix, Local);
}

}  // namespace Tesk::Engine
