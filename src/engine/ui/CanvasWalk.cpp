#include "engine/ui/CanvasWalk.h"

#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Tesk::UI {
namespace {

using Engine::CanvasRole;
using Engine::Component;
using Engine::GameObject;

// What one scan of an object's components finds.
struct Roles {
    const RectTransform* layout = nullptr;
    const CanvasGroup* group = nullptr;
    const Canvas* canvas = nullptr;
    const Button* pressable = nullptr;
    bool mask = false;
    std::array<Component*, 6> few{};
    size_t count = 0;
    std::vector<Component*> more;

    void AddDrawable(Component& c) {
        if (count < few.size()) {
            few[count++] = &c;
        } else {
            if (more.empty()) {
                more.assign(few.begin(), few.end());
            }
            more.push_back(&c);
        }
    }
    std::span<Component* const> Drawables() const {
        return more.empty() ? std::span<Component* const>(few.data(), count)
                            : std::span<Component* const>(more);
    }
};

// `hidden`: the object is not shown yet, and its own settings count.
Roles Scan(const GameObject& object, bool hidden = false) {
    Roles r;
    const auto on = [hidden](const Component& c) {
        return hidden ? c.Enabled() : c.IsActiveAndEnabled();
    };
    object.ForEachComponent([&r, &on](Component& c) {
        switch (c.GetCanvasRole()) {
            case CanvasRole::Layout:
                r.layout = r.layout != nullptr ? r.layout : static_cast<RectTransform*>(&c);
                break;
            case CanvasRole::Group:
                r.group = r.group != nullptr ? r.group : static_cast<CanvasGroup*>(&c);
                break;
            case CanvasRole::Mask:
                r.mask = r.mask || on(c);
                break;
            case CanvasRole::Canvas:
                r.canvas = r.canvas != nullptr ? r.canvas : static_cast<Canvas*>(&c);
                break;
            case CanvasRole::Pressable:
                r.pressable = static_cast<Button*>(&c);
                break;
            case CanvasRole::Graphic:
            case CanvasRole::Drawable:
                if (on(c)) {
                    r.AddDrawable(c);
                }
                break;
            case CanvasRole::None:
                break;
        }
    });
    return r;
}

void Walk(const GameObject& object, const ElementState& parent, CanvasVisitor& visitor,
          bool layerRoot) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const Roles roles = Scan(object);
    if (roles.canvas != nullptr && roles.canvas->OverrideSorting && !layerRoot) {
        visitor.BeginLayer(roles.canvas->SortingOrder);
        Walk(object, parent, visitor, true);
        visitor.EndLayer();
        return;
    }
    ElementState state = StepInto(parent, object, roles.layout);
    if (roles.group != nullptr) {
        state.Alpha *= roles.group->Alpha;
        state.BlocksRaycasts = state.BlocksRaycasts && roles.group->BlocksRaycasts;
    }
    if (visitor.ForDrawing && roles.pressable != nullptr && roles.pressable->IsHeld()) {
        const float s = roles.pressable->PressedScale;
        state.Model = glm::scale(state.Model, Engine::Vec3(s, s, 1.0f));
    }
    visitor.Element(object, state, roles.Drawables());
    if (roles.mask) {
        visitor.PushClip(Engine::BoundsOf(Engine::Affine2::FromMatrix(state.Model), state.Local));
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Walk(object.GetChild(i), state, visitor, false);
    }
    if (roles.mask) {
        visitor.PopClip();
    }
}

// As `Walk`, for a subtree that is hidden now, as it will be once shown: every object active
// in itself, at full alpha.
void WalkHidden(const GameObject& object, const ElementState& parent, CanvasVisitor& visitor) {
    const Roles roles = Scan(object, true);
    ElementState state = StepInto(parent, object, roles.layout);
    visitor.Element(object, state, roles.Drawables());
    if (roles.mask) {
        visitor.PushClip(Engine::BoundsOf(Engine::Affine2::FromMatrix(state.Model), state.Local));
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (object.GetChild(i).ActiveSelf()) {
            WalkHidden(object.GetChild(i), state, visitor);
        }
    }
    if (roles.mask) {
        visitor.PopClip();
    }
}

}  // namespace

void WalkAsShown(const GameObject& root, CanvasVisitor& visitor) {
    ElementState parent =
        root.Parent() != nullptr ? PlacementOf(*root.Parent()) : RootState(root.GetEngine());
    parent.Alpha = 1.0f;
    visitor.BeginLayer(0);
    WalkHidden(root, parent, visitor);
    visitor.EndLayer();
}

ElementState RootState(const Engine::Engine& engine) {
    ElementState root;
    root.Local = {Vec2(0.0f), engine.CanvasSize()};
    return root;
}

ElementState StepInto(const ElementState& parent, const GameObject& object,
                      const RectTransform* layout) {
    ElementState state = parent;
    const Engine::Transform& t = object.GetTransform();
    if (layout == nullptr) {
        state.Model = parent.Model * t.LocalMatrix();
        return state;
    }
    const Rect& p = parent.Local;
    const Vec2 size = p.Size * (layout->AnchorMax - layout->AnchorMin) + layout->SizeDelta;
    state.Local = {-size * layout->Pivot, size};
    const Vec2 anchor =
        p.Position +
        p.Size * (layout->AnchorMin + (layout->AnchorMax - layout->AnchorMin) * layout->Pivot);
    const Vec2 pivot = anchor + layout->AnchoredPosition + Vec2(t.LocalPosition);
    glm::mat4 m = glm::translate(parent.Model, Engine::Vec3(pivot, t.LocalPosition.z));
    m *= glm::mat4_cast(t.LocalRotation);
    state.Model = glm::scale(m, t.LocalScale);
    return state;
}

ElementState PlacementOf(const GameObject& object) {
    const ElementState parent =
        object.Parent() != nullptr ? PlacementOf(*object.Parent()) : RootState(object.GetEngine());
    ElementState state = StepInto(parent, object, object.GetComponent<RectTransform>());
    if (const auto* group = object.GetComponent<CanvasGroup>()) {
        state.Alpha *= group->Alpha;
        state.BlocksRaycasts = state.BlocksRaycasts && group->BlocksRaycasts;
    }
    return state;
}

void WalkCanvas(Engine::World& world, CanvasVisitor& visitor) {
    const ElementState root = RootState(world.GetEngine());
    for (const Engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            const GameObject& top = scene->GetRoot(i);
            const auto* canvas = top.GetComponent<Canvas>();
            visitor.BeginLayer(canvas != nullptr ? canvas->SortingOrder : 0);
            Walk(top, root, visitor, true);
            visitor.EndLayer();
        }
    }
}

}  // namespace Tesk::UI
