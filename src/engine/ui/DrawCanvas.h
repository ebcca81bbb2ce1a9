#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Engine {
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {

/// Collects the shown graphics of the loaded scenes into `list`, layer by layer (canvases
/// by sorting order, then hierarchy order: later siblings on top). Fully transparent graphics
/// and those wholly outside their masks are left out.
void BuildDrawList(Engine::World& world, Engine::DrawList& list);

/// Builds the frame's list and has `renderer` draw it at the engine's canvas size.
void DrawCanvas(Engine::World& world, Engine::IRenderer& renderer);

/// Has `renderer` ready the pictures of `root` and what lies under it as they will be drawn
/// once shown (`IRenderer::Prepare`): a view built hidden that is slow to draw the first time.
void PrepareDrawing(const Engine::GameObject& root, Engine::IRenderer& renderer);

}  // namespace Tesk::UI
