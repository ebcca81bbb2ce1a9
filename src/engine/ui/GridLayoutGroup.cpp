#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {

std::vector<RectTransform*> GridLayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> children;
    const Engine::GameObject& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Engine::GameObject& child = object.GetChild(i);
        auto* rect = child.GetComponent<RectTransform>();
        if (rect != nullptr && child.ActiveSelf() && !child.IsDestroyed()) {
            children.push_back(rect);
        }
    }
    return children;
}

// What the layout depends on among the children: which are laid out, in which order.
std::vector<const void*> GridLayoutGroup::Signature() const {
    const std::vector<RectTransform*> children = LaidOutChildren();
    return {children.begin(), children.end()};
}

int32_t GridLayoutGroup::ColumnCount() const {
    if (ConstraintMode == Constraint::FixedColumnCount) {
        return std::max(ConstraintCount, 1);
    }
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const float width = rect != nullptr ? rect->LocalRect().Size.x : 0.0f;
    const float usable = width - Pad.Left - Pad.Right + Spacing.x;
    const float step = CellSize.x + Spacing.x;
    return step > 0.0f ? std::max(static_cast<int32_t>(std::floor(usable / step)), 1) : 1;
}

Engine::Vec2 GridLayoutGroup::PreferredSize() const {
    const auto count = static_cast<int32_t>(LaidOutChildren().size());
    const int32_t columns = std::min(ColumnCount(), std::max(count, 1));
    const int32_t rows = (count + columns - 1) / columns;
    auto span = [](int32_t cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap
                         : 0.0f;
    };
    return {Pad.Left + Pad.Right + span(count > 0 ? columns : 0, CellSize.x, Spacing.x),
            Pad.Top + Pad.Bottom + span(rows, CellSize.y, Spacing.y)};
}

void GridLayoutGroup::LayoutNow() {
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int32_t columns = ColumnCount();
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& cell = *children[i];
        const auto index = static_cast<int32_t>(i);
        const auto column = static_cast<float>(index % columns);
        const auto row = static_cast<float>(index / columns);
        cell.AnchorMin = Engine::Vec2(0.0f, 1.0f);
        cell.AnchorMax = Engine::Vec2(0.0f, 1.0f);
        cell.SizeDelta = CellSize;
        cell.AnchoredPosition = {
            Pad.Left + column * (CellSize.x + Spacing.x) + CellSize.x * cell.Pivot.x,
            -(Pad.Top + row * (CellSize.y + Spacing.y) + CellSize.y * (1.0f - cell.Pivot.y))};
    }
    _laidOut = {children.begin(), children.end()};
}

void GridLayoutGroup::LateUpdate() {
    if (Signature() != _laidOut) {
        LayoutNow();
    }
}

}  // namespace Tesk::UI
