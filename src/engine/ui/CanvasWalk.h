#pragma once

#include <cstdint>
#include <span>

#include <glm/mat4x4.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::Engine {
class Engine;
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {

/// Where an element of the canvas is and what its ancestors do to it: its rectangle in its
/// own units (objects without a layout pass their parent's on), the 3D placement of its space
/// in canvas units, the alpha of the groups above, and whether they let touches through.
struct ElementState {
    glm::mat4 Model{1.0f};
    Rect Local;
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
};

/// The state of the canvas itself: the engine's canvas rectangle, nothing applied.
ElementState RootState(const Engine::Engine& engine);
/// The state of `object` below a parent in `parent` state; `layout` is the object's own.
ElementState StepInto(const ElementState& parent, const Engine::GameObject& object,
                      const RectTransform* layout);
/// The state of `object`, worked out from its root (for single queries, not per frame).
ElementState PlacementOf(const Engine::GameObject& object);

/// What the canvas walk reports, in drawing order. Layers begin and end around each root
/// and each canvas that overrides sorting (they nest; a layer starts without clips).
class CanvasVisitor {
public:
    virtual ~CanvasVisitor() = default;
    /// Set by a visitor that draws: held buttons then shrink as they are drawn.
    bool ForDrawing = false;

    virtual void BeginLayer(int32_t /*sortingOrder*/) {}
    virtual void EndLayer() {}
    /// A shown object with its state and its shown graphics and drawables, in order.
    virtual void Element(const Engine::GameObject& object, const ElementState& state,
                         std::span<Engine::Component* const> drawables) = 0;
    virtual void PushClip(const Rect& /*canvasRect*/) {}
    virtual void PopClip() {}
};

/// Walks the shown objects of the loaded scenes (the active one, then the kept one) in
/// hierarchy order, one component scan per object and no type look-ups.
void WalkCanvas(Engine::World& world, CanvasVisitor& visitor);

/// Walks `root` and what lies under it as they will be drawn once shown, though they (or the
/// objects above) may be hidden now: objects active in themselves, at full alpha, in one layer.
void WalkAsShown(const Engine::GameObject& root, CanvasVisitor& visitor);

}  // namespace Tesk::UI
