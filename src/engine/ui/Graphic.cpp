#include "engine/ui/Graphic.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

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

void Image::Draw(Engine::DrawList& list, const Engine::DrawContext& context) const {
    Engine::Color tint = Color;
    tint.a *= context.Alpha;
    if (tint.a <= 0.0f || !Overlaps(list.CurrentClip(), context.Bounds())) {
        return;
    }
    Engine::QuadDraw quad;
    quad.Transform = context.Matrix;
    quad.Local = context.Local;
    quad.Tint = tint;
    quad.Sprite = Sprite;
    quad.TextureHandle = Texture;
    quad.Fill = Fill == Engine::FillMethod::None && Filled ? Engine::FillMethod::Horizontal : Fill;
    quad.FillAmount = FillAmount;
    quad.FillOrigin = FillOrigin;
    quad.FillClockwise = FillClockwise;
    quad.Border = Border;
    list.AddQuad(std::move(quad));
}

bool Shade::IsRaycastLocationValid(Engine::Vec2 localPoint) const {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Engine::Vec2 canvas = rect != nullptr ? rect->LocalToCanvas(localPoint) : localPoint;
    for (const Rect& hole : Holes) {
        if (hole.Contains(canvas)) {
            return false;
        }
    }
    return true;
}

}  // namespace Tesk::UI
