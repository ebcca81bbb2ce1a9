#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::UI {

/// Clips everything below its element to the element's rectangle (a scroll view's viewport):
/// children are drawn only inside it, wholly hidden ones are not drawn at all, and touches
/// outside it do not reach them. Masks nest by intersection.
class RectMask : public Engine::Component {
public:
    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Mask; }
};

/// `clip` narrowed by the mask on `object`, if it has a shown one.
std::optional<Rect> NarrowClip(const Engine::GameObject& object, const std::optional<Rect>& clip);

/// Whether a rectangle of any size overlaps `clip` (no clip: everything does).
bool Overlaps(const std::optional<Rect>& clip, const Rect& rect);

}  // namespace Tesk::UI
