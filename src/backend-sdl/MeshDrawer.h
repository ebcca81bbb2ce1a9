#pragma once

#include <SDL.h>

#include <vector>

#include "backend-sdl/Letterbox.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// The fixed camera dice are seen through. World units are canvas units: the plane z = 0
/// shows exactly as the canvas (a point (x, y, 0) lands on canvas point (x, y)), +z comes
/// towards the viewer, and the camera looks down -z from the canvas centre.
struct MeshCamera {
    /// Vertical field of view, degrees.
    float FieldOfView = 30.0f;
    /// Direction the light comes from (towards the light), world space.
    Engine::Vec3 LightDirection{-0.35f, 0.55f, 0.76f};
    /// Share of the tint a face keeps when it faces away from the light.
    float Ambient = 0.45f;
};

/// Turns a mesh into screen triangles: projected, back faces dropped, each face shaded by
/// its normal against the light, far faces first. Appends to `out`; false when nothing
/// of the mesh faces the camera.
bool ProjectMesh(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box,
                 std::vector<SDL_Vertex>& out);

/// The camera-space depth of a mesh's origin, to draw far meshes first.
float MeshDepth(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box);

}  // namespace Tesk::Sdl
