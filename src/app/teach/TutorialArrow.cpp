#include "app/teach/TutorialArrow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "app/ui/SceneKit.h"
#include "engine/Engine.h"

namespace Tesk::App {

void TutorialArrow::PointTo(const Engine::Rect& target,
                            const std::vector<Engine::Rect>& keepClear) {
    auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Its layer covers the canvas, so canvas points are its anchored positions.
    rect->AnchorMin = rect->AnchorMax = {0.0f, 0.0f};
    const Engine::Vec2 canvas = GetEngine().CanvasSize();
    const bool upper = target.Center().y > canvas.y * 0.5f;
    const std::array<Side, 4> order =
        upper ? std::array{Side::Below, Side::Above, Side::Left, Side::Right}
              : std::array{Side::Above, Side::Below, Side::Left, Side::Right};
    const float reach = kGap + kSize.y * 0.5f;
    struct Spot {
        Engine::Vec2 Centre;
        float Turn;
        Engine::Rect Sweep;
    };
    // Standing beside the target the arrow lies on its side (its own picture, so the turn is
    // never a quarter): its long axis runs across.
    auto spot = [&](Side side) {
        const Engine::Vec2 c = target.Center();
        const float bob = std::abs(YDiff);
        const Engine::Vec2 tall{kSize.x, kSize.y + bob};
        const Engine::Vec2 wide{kSize.y + bob, kSize.x};
        switch (side) {
            case Side::Above:
                return Spot{{c.x, target.Max().y + reach},
                            0.0f,
                            {{c.x - tall.x * 0.5f, target.Max().y + kGap}, tall}};
            case Side::Below:
                return Spot{{c.x, target.Min().y - reach},
                            180.0f,
                            {{c.x - tall.x * 0.5f, target.Min().y - kGap - tall.y}, tall}};
            case Side::Left:
                return Spot{{target.Min().x - reach, c.y},
                            0.0f,
                            {{target.Min().x - kGap - wide.x, c.y - wide.y * 0.5f}, wide}};
            case Side::Right:
                break;
        }
        return Spot{{target.Max().x + reach, c.y},
                    180.0f,
                    {{target.Max().x + kGap, c.y - wide.y * 0.5f}, wide}};
    };
    auto onCanvas = [canvas](const Engine::Rect& r) {
        return r.Min().x >= 0.0f && r.Min().y >= 0.0f && r.Max().x <= canvas.x &&
               r.Max().y <= canvas.y;
    };
    auto clear = [&keepClear](const Engine::Rect& r) {
        return std::ranges::none_of(keepClear, [&r](const Engine::Rect& k) {
            return r.Min().x < k.Max().x && k.Min().x < r.Max().x && r.Min().y < k.Max().y &&
                   k.Min().y < r.Max().y;
        });
    };
    std::optional<Side> chosen;
    for (Side side : order) {
        if (onCanvas(spot(side).Sweep) && clear(spot(side).Sweep)) {
            chosen = side;
            break;
        }
    }
    for (Side side : order) {
        if (!chosen && onCanvas(spot(side).Sweep)) {
            chosen = side;
        }
    }
    _side = chosen.value_or(order.front());
    const Spot s = spot(_side);
    _footprint = s.Sweep;
    const bool beside = _side == Side::Left || _side == Side::Right;
    rect->SizeDelta = beside ? Engine::Vec2(kSize.y, kSize.x) : kSize;
    if (Engine::GameObject* art = GetGameObject().Find("Art")) {
        if (auto* image = art->GetComponent<UI::Image>()) {
            image->Sprite = beside ? kSideArt : kArt;
        }
    }
    rect->AnchoredPosition = s.Centre;
    GetTransform().LocalRotation = Engine::EulerToQuaternion({0.0f, 0.0f, s.Turn});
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
    t.LocalPosition = {0.0f, _initialY, 0.0f};
    // The art turns with the arrow, so "up" (for the upright picture) or "left" (for the one on
    // its side) in its own space is always away from the target.
    const bool beside = _side == Side::Left || _side == Side::Right;
    const Engine::Vec3 away = beside ? Engine::Vec3(-YDiff, _initialY, 0.0f)
                                     : Engine::Vec3(0.0f, _initialY + YDiff, 0.0f);
    _bob = Tweens()
               .LocalMove(t, away, AnimSpeed)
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
    AddImage(art, TutorialArrow::kArt).RaycastTarget = false;
    return root.AddComponent<TutorialArrow>();
}

}  // namespace Tesk::App
