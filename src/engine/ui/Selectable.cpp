#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {

bool TakesInput(const Engine::Component& widget, bool interactable) {
    if (!interactable || !widget.IsActiveAndEnabled()) {
        return false;
    }
    for (const Engine::GameObject* o = &widget.GetGameObject(); o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>(); group && !group->Interactable) {
            return false;
        }
    }
    return true;
}

Engine::Vec2 FractionIn(const RectTransform& rect, Engine::Vec2 canvasPoint) {
    // In the element's own space, so a turned slider still runs along its own track.
    const Rect r = rect.LocalRect();
    const Engine::Vec2 p = rect.CanvasToLocal(canvasPoint).value_or(r.Position);
    Engine::Vec2 f(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (r.Size[axis] != 0.0f) {
            f[axis] = (p[axis] - r.Position[axis]) / r.Size[axis];
        }
    }
    return f;
}

}  // namespace Tesk::UI
