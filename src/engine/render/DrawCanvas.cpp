#include "engine/Engine.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Tesk::Engine {
namespace {

void DrawTree(const GameObject& object, IRenderer& renderer, const std::optional<UI::Rect>& clip) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto* rect = object.GetComponent<UI::RectTransform>();
    for (Component* c : object.Components()) {
        const auto* graphic = dynamic_cast<const UI::Graphic*>(c);
        if (graphic == nullptr || rect == nullptr || !graphic->IsActiveAndEnabled()) {
            continue;
        }
        const Color color = graphic->EffectiveColor();
        if (color.a <= 0.0f || !UI::Overlaps(clip, rect->CanvasRect())) {
            continue;
        }
        if (const auto* image = dynamic_cast<const UI::Image*>(graphic)) {
            if (image->Sprite.empty()) {
                renderer.DrawRect(rect->CanvasRect(), color);
            } else {
                renderer.DrawImage(rect->CanvasRect(), image->Sprite, color,
                                   image->Filled ? image->FillAmount : 1.0f);
            }
        } else if (const auto* text = dynamic_cast<const UI::Text*>(graphic)) {
            renderer.DrawText(rect->CanvasRect(), text->Runs(), text->FontSize, color,
                              text->Alignment);
        }
    }
    const std::optional<UI::Rect> inner = UI::NarrowClip(object, clip);
    if (inner != clip) {
        renderer.SetClip(inner);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        DrawTree(object.GetChild(i), renderer, inner);
    }
    if (inner != clip) {
        renderer.SetClip(clip);
    }
}

}  // namespace

void DrawCanvas(World& world, IRenderer& renderer, Vec2 canvasSize) {
    renderer.BeginFrame(canvasSize);
    for (const Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            DrawTree(scene->GetRoot(i), renderer, std::nullopt);
        }
    }
    renderer.EndFrame();
}

}  // namespace Tesk::Engine
