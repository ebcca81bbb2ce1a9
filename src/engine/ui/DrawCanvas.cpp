#include "engine/ui/DrawCanvas.h"

#include "engine/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalk.h"

namespace Tesk::UI {
namespace {

class ListBuilder : public CanvasVisitor {
public:
    explicit ListBuilder(Engine::DrawList& list) : _list(list) { ForDrawing = true; }

    void BeginLayer(int32_t order) override { _list.BeginLayer(order); }
    void EndLayer() override { _list.EndLayer(); }
    void Element(const Engine::GameObject& object, const ElementState& state,
                 std::span<Engine::Component* const> drawables) override {
        if (drawables.empty()) {
            return;
        }
        const Engine::DrawContext context{state.Local, state.Model,
                                          Engine::Affine2::FromMatrix(state.Model), state.Alpha};
        _list.SetSource(&object);
        for (const Engine::Component* c : drawables) {
            c->Draw(_list, context);
        }
    }
    void PushClip(const Rect& rect) override { _list.PushClip(rect); }
    void PopClip() override { _list.PopClip(); }

private:
    Engine::DrawList& _list;
};

}  // namespace

void BuildDrawList(Engine::World& world, Engine::DrawList& list) {
    list.Clear();
    ListBuilder builder(list);
    WalkCanvas(world, builder);
    list.Finish();
}

void PrepareDrawing(const Engine::GameObject& root, Engine::IRenderer& renderer) {
    Engine::DrawList list;
    ListBuilder builder(list);
    builder.ForDrawing = false;
    WalkAsShown(root, builder);
    list.Finish();
    renderer.Prepare(list, root.GetEngine().CanvasSize());
}

void DrawCanvas(Engine::World& world, Engine::IRenderer& renderer) {
    Engine::Engine& engine = world.GetEngine();
    Engine::DrawList& list = engine.FrameDrawList();
    BuildDrawList(world, list);
    renderer.Render(list, engine.CanvasSize());
}

}  // namespace Tesk::UI
