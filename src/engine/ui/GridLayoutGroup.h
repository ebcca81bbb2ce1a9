#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

class RectTransform;

/// Inner margins of a layout, in canvas units.
struct Padding {
    float Left = 0.0f;
    float Right = 0.0f;
    float Top = 0.0f;
    float Bottom = 0.0f;
};

/// Lays the shown children of its element out in a grid of equal cells, row by row from the
/// upper-left corner (store shelves, avatar pickers). It lays out again whenever its children
/// change (added, removed, reordered, shown or hidden), or at once through `LayoutNow`.
class GridLayoutGroup : public Engine::Component {
public:
    enum class Constraint : uint8_t {
        /// As many columns as fit the element's width.
        Flexible,
        FixedColumnCount,
    };

    Engine::Vec2 CellSize{100.0f};
    Engine::Vec2 Spacing{0.0f};
    Padding Pad;
    Constraint ConstraintMode = Constraint::Flexible;
    /// Columns when the constraint is `FixedColumnCount` (at least 1).
    int32_t ConstraintCount = 2;

    /// Places every shown child in its cell: anchored at the upper-left corner, sized to the
    /// cell, keeping its own pivot.
    void LayoutNow();
    /// Columns the current settings give.
    int32_t ColumnCount() const;
    /// The size the element needs to show every cell, padding included.
    Engine::Vec2 PreferredSize() const;

protected:
    void OnEnable() override { LayoutNow(); }
    void LateUpdate() override;

private:
    std::vector<RectTransform*> LaidOutChildren() const;
    std::vector<const void*> Signature() const;

    std::vector<const void*> _laidOut;
};

}  // namespace Tesk::UI
