#include "engine/math/Rect.h"

namespace Tesk::Engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 low = glm::max(a.Min(), b.Min());
    const Vec2 high = glm::max(glm::min(a.Max(), b.Max()), low);
    return {low, high - low};
}

}  // namespace Tesk::Engine
