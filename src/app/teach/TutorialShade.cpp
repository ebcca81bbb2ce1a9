#include "app/teach/TutorialShade.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk {

void TutorialShade::Draw(Engine::DrawList& list, const Engine::DrawContext& context) const {
    if (Holes.empty()) {
        Image::Draw(list, context);
        return;
    }
    Engine::Color tint = Color;
    tint.a *= context.Alpha;
    const auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    if (tint.a <= 0.0f || rect == nullptr) {
        return;
    }
    // The holes cut the shade into a grid of cells; every cell outside all holes is drawn.
    // A handful of holes makes a few dozen cells at most.
    const UI::Rect whole = context.Local;
    std::vector<float> xs{whole.Min().x, whole.Max().x};
    std::vector<float> ys{whole.Min().y, whole.Max().y};
    std::vector<UI::Rect> holes;
    for (const UI::Rect& hole : Holes) {
        const auto low = rect->CanvasToLocal(hole.Min());
        const auto high = rect->CanvasToLocal(hole.Max());
        if (!low || !high) {
            continue;
        }
        const Engine::Vec2 a = glm::clamp(glm::min(*low, *high), whole.Min(), whole.Max());
        const Engine::Vec2 b = glm::clamp(glm::max(*low, *high), whole.Min(), whole.Max());
        holes.push_back({a, b - a});
        xs.insert(xs.end(), {a.x, b.x});
        ys.insert(ys.end(), {a.y, b.y});
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const UI::Rect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            const Engine::Vec2 centre = cell.Center();
            const bool open = std::ranges::any_of(
                holes, [centre](const UI::Rect& hole) { return hole.Contains(centre); });
            if (open || cell.Size.x <= 0.0f || cell.Size.y <= 0.0f) {
                continue;
            }
            Engine::QuadDraw quad;
            quad.Transform = context.Matrix;
            quad.Local = cell;
            quad.Tint = tint;
            list.AddQuad(std::move(quad));
        }
    }
}

}  // namespace Tesk
