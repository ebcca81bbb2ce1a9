#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

/// Something drawn on the canvas with a tint. With `RaycastTarget` set it catches pointer
/// presses over its rectangle (and hides what is behind it from them).
class Graphic : public Engine::Component {
public:
    Tesk::Engine::Color Color{1.0f};
    bool RaycastTarget = true;

    /// Its tint times the alpha of every enclosing group: what the renderer draws with.
    Tesk::Engine::Color EffectiveColor() const;
};

/// A picture: a sprite by id, tinted, optionally filled only in part (progress bars,
/// cooldown dials).
class Image : public Graphic {
public:
    /// Sprite id in the asset catalogue; empty draws a plain rectangle.
    std::string Sprite;
    /// Share shown, 0 to 1, for filled images.
    float FillAmount = 1.0f;
    bool Filled = false;
};

/// Fades and gates a whole subtree: its alpha multiplies every graphic below it, and it can
/// stop the subtree from taking presses.
class CanvasGroup : public Engine::Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

}  // namespace Tesk::UI
