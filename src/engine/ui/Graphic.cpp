#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

namespace Tesk::UI {

Tesk::Engine::Color Graphic::EffectiveColor() const {
    Tesk::Engine::Color c = Color;
    for (const Engine::GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        if (const auto* group = o->GetComponent<CanvasGroup>()) {
            c.a *= group->Alpha;
        }
    }
    return c;
}

}  // namespace Tesk::UI
