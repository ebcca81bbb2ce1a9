#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalk.h"

namespace Tesk::UI {

void RectTransform::Stretch() {
    AnchorMin = Vec2(0.0f);
    AnchorMax = Vec2(1.0f);
    SizeDelta = Vec2(0.0f);
    AnchoredPosition = Vec2(0.0f);
}

Rect RectTransform::LocalRect() const {
    return PlacementOf(GetGameObject()).Local;
}

glm::mat4 RectTransform::CanvasModel() const {
    return PlacementOf(GetGameObject()).Model;
}

Engine::Affine2 RectTransform::CanvasMatrix() const {
    return Engine::Affine2::FromMatrix(CanvasModel());
}

Rect RectTransform::CanvasRect() const {
    const ElementState s = PlacementOf(GetGameObject());
    return Engine::BoundsOf(Engine::Affine2::FromMatrix(s.Model), s.Local);
}

std::optional<Vec2> RectTransform::CanvasToLocal(Vec2 canvasPoint) const {
    const auto inverse = CanvasMatrix().Inverse();
    if (!inverse) {
        return std::nullopt;
    }
    return inverse->Apply(canvasPoint);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    const ElementState s = PlacementOf(GetGameObject());
    const auto inverse = Engine::Affine2::FromMatrix(s.Model).Inverse();
    return inverse && s.Local.Contains(inverse->Apply(canvasPoint));
}

RectTransform::Mapping RectTransform::ToCanvas() const {
    const Engine::Affine2 m = CanvasMatrix();
    return {m.T, {glm::length(m.X), glm::length(m.Y)}};
}

void RectTransform::SetParentKeepingPlace(Engine::GameObject* parent) {
    Engine::GameObject& self = GetGameObject();
    const ElementState before = PlacementOf(self);
    const Vec2 size = before.Local.Size;
    self.SetParent(parent);
    const ElementState base = parent != nullptr ? PlacementOf(*parent) : RootState(GetEngine());
    // The new local transform is what takes the new parent's space to the old placement.
    const glm::mat4 local = glm::inverse(base.Model) * before.Model;
    Engine::Transform& t = self.GetTransform();
    const Engine::Vec3 scale{glm::length(Engine::Vec3(local[0])),
                             glm::length(Engine::Vec3(local[1])),
                             glm::length(Engine::Vec3(local[2]))};
    glm::mat3 rotation(local);
    for (int i = 0; i < 3; ++i) {
        if (scale[i] > 1e-6f) {
            rotation[i] /= scale[i];
        }
    }
    t.LocalRotation = glm::quat_cast(rotation);
    t.LocalScale = scale;
    const Engine::Vec3 pivotInParent(local[3]);
    // Anchors collapse to the parent's centre; the pivot goes where it was.
    AnchorMin = AnchorMax = Vec2(0.5f);
    SizeDelta = size;
    AnchoredPosition = Vec2(pivotInParent) - base.Local.Center();
    t.LocalPosition = {0.0f, 0.0f, pivotInParent.z};
}

}  // namespace Tesk::UI
