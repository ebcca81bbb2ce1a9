#include "app/teach/TutorialShade.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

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
    const Engine::Rect whole = context.Local;
    std::vector<float> xs{whole.Min().x, whole.Max().x};
    std::vector<float> ys{whole.Min().y, whole.Max().y};
    std::vector<Engine::Rect> holes;
    for (const Engine::Rect& hole : Holes) {
        const auto low = rect->CanvasToLocal(hole.Min());
        const auto high = rect->CanvasToLocal(hole.Max());
        if (!low || !high) {
            continue;
        }
        // Even canvas units are whole pixels on the phones' screens (1080 and 540 wide), so
        // the pieces meet without a hairline between them.
        auto snap = [](Engine::Vec2 v) { return glm::round(v * 0.5f) * 2.0f; };
        const Engine::Vec2 a = snap(glm::clamp(glm::min(*low, *high), whole.Min(), whole.Max()));
        const Engine::Vec2 b = snap(glm::clamp(glm::max(*low, *high), whole.Min(), whole.Max()));
        holes.push_back({a, b - a});
        xs.insert(xs.end(), {a.x, b.x});
        ys.insert(ys.end(), {a.y, b.y});
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    auto shaded = [&holes](Engine::Vec2 centre) {
        return std::ranges::none_of(
            holes, [centre](const Engine::Rect& hole) { return hole.Contains(centre); });
    };
    // Each band of the grid is drawn as its runs of shaded cells, so pieces meet only along
    // the holes' own edges, which lie on whole pixels.
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const float y0 = ys[j];
        const float y1 = ys[j + 1];
        size_t i = 0;
        while (i + 1 < xs.size()) {
            if (!shaded({(xs[i] + xs[i + 1]) * 0.5f, (y0 + y1) * 0.5f})) {
                ++i;
                continue;
            }
            size_t k = i + 1;
            while (k + 1 < xs.size() && shaded({(xs[k] + xs[k + 1]) * 0.5f, (y0 + y1) * 0.5f})) {
                ++k;
            }
            Engine::QuadDraw quad;
            quad.Transform = context.Matrix;
            quad.Local = {{xs[i], y0}, {xs[k] - xs[i], y1 - y0}};
            quad.Tint = tint;
            list.AddQuad(std::move(quad));
            i = k;
        }
    }
}

}  // namespace Tesk::App
