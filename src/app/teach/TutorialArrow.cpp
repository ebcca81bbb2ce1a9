#include "app/teach/TutorialArrow.h"

#include "app/ui/SceneKit.h"
#include "engine/Engine.h"

namespace Tesk::App {

void TutorialArrow::PointTo(const Engine::Rect& target) {
    auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Its layer covers the canvas, so canvas points are its anchored positions.
    rect->AnchorMin = rect->AnchorMax = {0.0f, 0.0f};
    const float canvasMiddle = GetEngine().CanvasSize().y * 0.5f;
    _up = target.Center().y > canvasMiddle;
    const float reach = kGap + kSize.y * 0.5f;
    const float y = _up ? target.Min().y - reach : target.Max().y + reach;
    rect->AnchoredPosition = {target.Center().x, y};
    GetTransform().LocalRotation = Engine::EulerToQuaternion({0.0f, 0.0f, _up ? 180.0f : 0.0f});
    _initialY = 0.0f;
    PointAnim();
}

void TutorialArrow::PointAnim() {
    Engine::GameObject* art = GetGameObject().Find("Art");
    if (art == nullptr) {
        return;
    }
    _bob.Kill();
    Engine::Transform& t = art->GetTransform();
    t.LocalPosition.y = _initialY;
    // The art turns with the arrow, so "up" in its own space is always away from the target.
    _bob = Tweens()
               .LocalMove(t, Engine::Vec3(t.LocalPosition.x, _initialY + YDiff, 0.0f), AnimSpeed)
               .SetEase(Engine::Ease::InOutSine)
               .SetLoops(-1, Engine::LoopType::Yoyo);
}

void TutorialArrow::OnDisable() {
    _bob.Kill();
}

TutorialArrow& BuildTutorialArrow(Engine::World& world, Engine::GameObject& layer) {
    using namespace App::SceneKit;
    Engine::GameObject& root = MakeElement(world, layer, "Arrow", {0, 0}, TutorialArrow::kSize);
    Engine::GameObject& art = MakeStretched(world, root, "Art");
    AddImage(art, "teach/arrow").RaycastTarget = false;
    return root.AddComponent<TutorialArrow>();
}

}  // namespace Tesk::App
