#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"

namespace Tesk::UI {
namespace {

const RectTransform* ParentRect(const Engine::GameObject& object) {
    for (const Engine::GameObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
        if (const auto* rt = p->GetComponent<RectTransform>()) {
            return rt;
        }
    }
    return nullptr;
}

Vec2 CanvasSize(const Engine::GameObject& object) {
    const auto* canvas = object.GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->ReferenceSize : Vec2(1080.0f, 1920.0f);
}

}  // namespace

void RectTransform::Stretch() {
    AnchorMin = Vec2(0.0f);
    AnchorMax = Vec2(1.0f);
    SizeDelta = Vec2(0.0f);
    AnchoredPosition = Vec2(0.0f);
}

Rect RectTransform::LocalRect() const {
    const RectTransform* parent = ParentRect(GetGameObject());
    const Vec2 parentSize =
        parent != nullptr ? parent->LocalRect().Size : CanvasSize(GetGameObject());
    const Vec2 size = parentSize * (AnchorMax - AnchorMin) + SizeDelta;
    return {-size * Pivot, size};
}

RectTransform::Mapping RectTransform::ToCanvas() const {
    const RectTransform* parent = ParentRect(GetGameObject());
    Mapping base;
    Rect parentRect{Vec2(0.0f), CanvasSize(GetGameObject())};
    if (parent != nullptr) {
        base = parent->ToCanvas();
        parentRect = parent->LocalRect();
    }
    const Vec2 anchorRef =
        parentRect.Position + parentRect.Size * (AnchorMin + (AnchorMax - AnchorMin) * Pivot);
    const Vec2 pivotInParent = anchorRef + AnchoredPosition;
    const Engine::Vec3& scale = GetGameObject().GetTransform().LocalScale;
    return {base.Offset + base.Scale * pivotInParent, base.Scale * Vec2(scale.x, scale.y)};
}

Rect RectTransform::CanvasRect() const {
    const Mapping m = ToCanvas();
    const Rect local = LocalRect();
    return {m.Offset + m.Scale * local.Position, m.Scale * local.Size};
}

}  // namespace Tesk::UI
