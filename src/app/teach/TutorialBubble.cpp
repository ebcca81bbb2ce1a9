#include "app/teach/TutorialBubble.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

void TutorialBubble::Show(std::string_view text) {
    SetTexts("", text);
    Enter();
}

void TutorialBubble::MoveTo(Engine::Vec2 centre) {
    // Its layer covers the canvas, so canvas points are its anchored positions.
    if (auto* rect = GetGameObject().GetComponent<UI::RectTransform>()) {
        rect->AnchorMin = rect->AnchorMax = {0.0f, 0.0f};
        rect->AnchoredPosition = centre;
    }
}

Engine::Vec2 TutorialBubble::OwnCentre(Engine::Vec2 canvas) const {
    return {canvas.x * 0.5f, canvas.y - _top - kSize.y * 0.5f};
}

Engine::Rect TutorialBubble::CanvasRect() const {
    const auto* rect = GetGameObject().GetComponent<UI::RectTransform>();
    return rect != nullptr ? rect->CanvasRect() : Engine::Rect{};
}

namespace {

float Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    const Engine::Vec2 low = glm::max(a.Min(), b.Min());
    const Engine::Vec2 high = glm::min(a.Max(), b.Max());
    const Engine::Vec2 size = glm::max(high - low, Engine::Vec2(0.0f));
    return size.x * size.y;
}

}  // namespace

Engine::Vec2 PlaceBubble(Engine::Vec2 canvas, Engine::Vec2 size, Engine::Vec2 preferred,
                         const std::vector<Engine::Rect>& keepClear,
                         const std::vector<Engine::Rect>& rather) {
    const float gap = TutorialBubble::kClearance;
    const float half = size.y * 0.5f;
    const float low = std::min(gap + half, canvas.y * 0.5f);
    const float high = std::max(canvas.y - gap - half, low);
    // The bubble only moves up and down: it is nearly as wide as the canvas. The best place
    // is its wished-for one, an edge, or one that touches what it keeps clear of or spares;
    // the middle of each free band is tried too, so it sits evenly in a gap it fits.
    std::vector<float> tries{preferred.y, low, high};
    std::vector<std::pair<float, float>> spans;
    for (const Engine::Rect& r : keepClear) {
        tries.push_back(r.Min().y - gap - half);
        tries.push_back(r.Max().y + gap + half);
        spans.emplace_back(r.Min().y, r.Max().y);
    }
    for (const Engine::Rect& r : rather) {
        tries.push_back(r.Min().y - gap - half);
        tries.push_back(r.Max().y + gap + half);
    }
    std::ranges::sort(spans);
    float edge = 0.0f;
    for (const auto& [from, to] : spans) {
        if (from > edge) {
            tries.push_back((edge + from) * 0.5f);
        }
        edge = std::max(edge, to);
    }
    if (edge < canvas.y) {
        tries.push_back((edge + canvas.y) * 0.5f);
    }
    struct Cost {
        float Covered;
        float Rather;
        float Away;
        auto operator<=>(const Cost&) const = default;
    };
    auto costOf = [&](float y) {
        const Engine::Rect at{{canvas.x * 0.5f - size.x * 0.5f, y - half}, size};
        const Engine::Rect room{at.Min() - Engine::Vec2(gap), at.Size + Engine::Vec2(2.0f * gap)};
        Cost cost{0.0f, 0.0f, std::abs(y - preferred.y)};
        for (const Engine::Rect& r : keepClear) {
            cost.Covered += Overlap(room, r);
        }
        for (const Engine::Rect& r : rather) {
            cost.Rather += Overlap(at, r);
        }
        return cost;
    };
    float best = std::clamp(preferred.y, low, high);
    Cost bestCost = costOf(best);
    for (float y : tries) {
        y = std::clamp(y, low, high);
        if (const Cost cost = costOf(y); cost < bestCost) {
            best = y;
            bestCost = cost;
        }
    }
    return {canvas.x * 0.5f, best};
}

TutorialBubble& BuildTutorialBubble(Engine::World& world, Engine::GameObject& layer, float top) {
    using namespace App::SceneKit;
    namespace Theme = App::Theme;
    Engine::GameObject& root = MakeElement(world, layer, "Bubble", {0, 0}, TutorialBubble::kSize);
    auto* rect = root.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
    rect->AnchoredPosition = {0.0f, -top - TutorialBubble::kSize.y * 0.5f};
    auto& group = root.AddComponent<UI::CanvasGroup>();
    // The bubble only speaks: taps go on to whatever the step waits for.
    group.BlocksRaycasts = false;
    AddShadow(world, root);
    AddFrame(root, Theme::Art::Card, Theme::Art::CardBorder, Theme::Colors::Card).RaycastTarget =
        false;
    // A gold edge tells the teacher's card from the game's own cards.
    Engine::GameObject& edge =
        MakeElement(world, root, "Edge", {0, -TutorialBubble::kSize.y * 0.5f + 6},
                    {TutorialBubble::kSize.x - 120, 12});
    UI::Image& edgeImage = AddImage(edge, "");
    edgeImage.Color = Theme::Colors::Gold;
    edgeImage.RaycastTarget = false;
    Popup::Parts parts;
    parts.Group = &group;
    parts.ExplanationText = &AddText(
        MakeElement(world, root, "Text", {0, 0}, TutorialBubble::kSize - Engine::Vec2(100, 70)), "",
        Theme::TextSize::Body);
    parts.ExplanationText->Color = Theme::Colors::Ink;
    parts.ExplanationText->RaycastTarget = false;
    auto& bubble = root.AddComponent<TutorialBubble>(parts, false);
    bubble.SetOwnTop(top);
    root.SetActive(false);
    return bubble;
}

}  // namespace Tesk::App
