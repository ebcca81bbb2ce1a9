#pragma once

#include "engine/scene/World.h"

namespace Tesk::Sdl {

/// The built-in stress scene ("Stress"): 200 labelled tiles, a frame counter, widgets that
/// turn and move, a masked list that scrolls by itself, a texture painted in code every frame,
/// a radial fill, a nine-slice card and ten engine-mesh dice, for the figures and for looking
/// at the drawing path without the game. `Canvas/Title` shows "Stress test"; pressing
/// `Canvas/ModeButton` switches it to "Pressed N" (N counts the presses). `Canvas/Dice` holds
/// the dice and `Canvas/Tile<i>/Label` the tiles' labels, so the figures can leave them out.
inline constexpr const char* kStressScene = "Stress";

/// Registers the stress scene with `world`.
void RegisterStressScene(Engine::World& world);
/// Stops (or restarts) everything that moves in the loaded stress scene: a still frame.
void SetStressMotion(Engine::World& world, bool moving);

}  // namespace Tesk::Sdl
