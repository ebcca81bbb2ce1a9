#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

class RectTransform;

/// Whether a widget with its own `interactable` switch takes input now: it must be shown and
/// no enclosing group may have switched interaction off.
bool TakesInput(const Engine::Component& widget, bool interactable);

/// Where a canvas point falls inside `rect`, as fractions of its width and height (0 at the
/// bottom left, 1 at the top right; outside the rectangle the fractions leave [0, 1]).
Engine::Vec2 FractionIn(const RectTransform& rect, Engine::Vec2 canvasPoint);

}  // namespace Tesk::UI
