#include "app/teach/TutorialShade.h"

#include <algorithm>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

void TutorialShade::SetCutouts(std::vector<Cutout> cutouts) {
    _cutouts = std::move(cutouts);
    Holes.clear();
    for (const Cutout& cutout : _cutouts) {
        Holes.push_back(cutout.Area);
    }
}

void TutorialShade::Draw(Engine::DrawList& list, const Engine::DrawContext& context) const {
    if (_cutouts.empty()) {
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
    std::vector<float> radii;
    for (const Cutout& cutout : _cutouts) {
        const auto low = rect->CanvasToLocal(cutout.Area.Min());
        const auto high = rect->CanvasToLocal(cutout.Area.Max());
        if (!low || !high) {
            continue;
        }
        // Even canvas units are whole pixels on the phones' screens (1080 and 540 wide), so
        // the pieces meet without a hairline between them.
        auto snap = [](Engine::Vec2 v) { return glm::round(v * 0.5f) * 2.0f; };
        const Engine::Vec2 a = snap(glm::clamp(glm::min(*low, *high), whole.Min(), whole.Max()));
        const Engine::Vec2 b = snap(glm::clamp(glm::max(*low, *high), whole.Min(), whole.Max()));
        holes.push_back({a, b - a});
        radii.push_back(cutout.Radius);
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
    // The rounding: each corner darkens what lies outside its arc. A corner that lies inside
    // another hole (dice side by side) is left open, so overlapping holes light as one.
    for (size_t h = 0; h < holes.size(); ++h) {
        const Engine::Rect& hole = holes[h];
        const float r = std::min({radii[h], hole.Size.x * 0.5f, hole.Size.y * 0.5f});
        if (r <= 0.0f) {
            continue;
        }
        const std::array<Engine::Vec2, 4> at{Engine::Vec2(hole.Min().x, hole.Max().y - r),
                                             Engine::Vec2(hole.Max().x - r, hole.Max().y - r),
                                             hole.Min(),
                                             Engine::Vec2(hole.Max().x - r, hole.Min().y)};
        const std::array<Engine::Vec2, 4> inward{Engine::Vec2(1, -1), Engine::Vec2(-1, -1),
                                                 Engine::Vec2(1, 1), Engine::Vec2(-1, 1)};
        const std::array<Engine::Vec2, 4> vertex{Engine::Vec2(hole.Min().x, hole.Max().y),
                                                 hole.Max(), hole.Min(),
                                                 Engine::Vec2(hole.Max().x, hole.Min().y)};
        for (size_t c = 0; c < 4; ++c) {
            const Engine::Vec2 inside = vertex[c] + inward[c];
            bool covered = false;
            for (size_t o = 0; o < holes.size(); ++o) {
                covered = covered || (o != h && holes[o].Contains(inside));
            }
            if (covered) {
                continue;
            }
            Engine::QuadDraw corner;
            corner.Transform = context.Matrix;
            corner.Local = {at[c], Engine::Vec2(r)};
            corner.Tint = tint;
            corner.Sprite = kCornerArt[c];
            list.AddQuad(std::move(corner));
        }
    }
}

}  // namespace Tesk::App
