#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {

/// Something drawn on the canvas with a tint. With `RaycastTarget` set it catches pointer
/// presses over its rectangle (and hides what is behind it from them), except where
/// `IsRaycastLocationValid` says no (a shade with a hole lets taps through the hole).
class Graphic : public Engine::Component {
public:
    Tesk::Engine::Color Color{1.0f};
    bool RaycastTarget = true;

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Graphic; }

    /// Its tint times the alpha of every enclosing group: what the renderer draws with.
    Tesk::Engine::Color EffectiveColor() const;
    /// Whether a touch at `localPoint` (its own space, inside its rectangle) hits it.
    virtual bool IsRaycastLocationValid(Engine::Vec2 /*localPoint*/) const { return true; }
};

/// A picture: a sprite by id or a texture painted in code, tinted; optionally filled only in
/// part (progress bars, cooldown dials, a turning wheel's wedge) or drawn as a nine-slice frame
/// whose corners keep their size (cards, buttons).
class Image : public Graphic {
public:
    /// Sprite id in the asset catalogue; empty (and no texture) draws a plain rectangle.
    std::string Sprite;
    /// A texture made through the renderer; wins over `Sprite` when set.
    Engine::TextureId Texture = 0;
    /// Share shown, 0 to 1, when `Fill` is not `None` (or `Filled` is set).
    float FillAmount = 1.0f;
    /// Shorthand for a horizontal fill from the left.
    bool Filled = false;
    Engine::FillMethod Fill = Engine::FillMethod::None;
    /// Horizontal: 0 from the left, 1 from the right; vertical: 0 from the bottom, 1 from the top.
    int32_t FillOrigin = 0;
    bool FillClockwise = true;
    /// Nine-slice borders (left, bottom, right, top) in the sprite's own units; zero: stretched.
    Engine::Vec4 Border{0.0f};

    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;
};

/// Fades and gates a whole subtree: its alpha multiplies every graphic below it, and it can
/// stop the subtree from taking presses.
class CanvasGroup : public Engine::Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    Engine::CanvasRole GetCanvasRole() const override { return Engine::CanvasRole::Group; }
};

/// A dark cover over the whole screen that takes every touch except those inside its holes
/// (canvas rectangles): the tutorial's way of letting one tap through.
class Shade : public Image {
public:
    std::vector<Engine::Rect> Holes;

    bool IsRaycastLocationValid(Engine::Vec2 localPoint) const override;
};

}  // namespace Tesk::UI
