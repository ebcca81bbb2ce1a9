#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/IRenderer.h"
#include "engine/scene/World.h"

namespace Tesk::Sdl {

class SdlRenderer;

/// The built-in stress scene ("Stress"): 200 labelled tiles, a frame counter and ten
/// spinning dice, for the figures and for looking at the renderer without the game.
/// `Canvas/Title` shows "Stress test"; pressing `Canvas/ModeButton` switches it to
/// "Pressed N" (N counts the presses).
inline constexpr const char* kStressScene = "Stress";

/// Registers the stress scene with `world`.
void RegisterStressScene(Engine::World& world);
/// Gives the renderer the die-face texture and the overlay that draws the scene's dice.
void InstallStressDrawing(SdlRenderer& renderer, Engine::World& world);

/// A unit cube die (side `size`, centred on its origin) with faces 1 to 6 mapped onto the
/// 3 x 2 die-face atlas: 1 front (+z), 6 back, 2 top, 5 bottom, 3 right, 4 left.
Engine::MeshDraw MakeDieMesh(float size);
/// The die-face atlas, RGBA bytes of `cell` x 3 by `cell` x 2 pixels: pips drawn in code.
std::vector<uint8_t> MakeDieAtlas(int cell);

}  // namespace Tesk::Sdl
