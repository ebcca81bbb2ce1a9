#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace Tesk::UI {

std::optional<Rect> NarrowClip(const Engine::GameObject& object, const std::optional<Rect>& clip) {
    const auto* mask = object.GetComponent<RectMask>();
    const auto* rect = object.GetComponent<RectTransform>();
    if (mask == nullptr || rect == nullptr || !mask->IsActiveAndEnabled()) {
        return clip;
    }
    const Rect own = rect->CanvasRect();
    return clip ? Intersect(*clip, own) : own;
}

bool Overlaps(const std::optional<Rect>& clip, const Rect& rect) {
    if (!clip) {
        return true;
    }
    return rect.Min().x < clip->Max().x && rect.Max().x > clip->Min().x &&
           rect.Min().y < clip->Max().y && rect.Max().y > clip->Min().y;
}

}  // namespace Tesk::UI
