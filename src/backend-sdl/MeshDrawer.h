#pragma once

#include <SDL.h>

#include <vector>

#include "backend-sdl/Letterbox.h"
#include "engine/render/IRenderer.h"

namespace Tesk::Sdl {

/// The camera meshes are seen through (see `Engine::Camera3d`).
using MeshCamera = Engine::Camera3d;

/// Turns a mesh into screen triangles: projected, back faces dropped, each vertex shaded by
/// its normal against the light (a vertex without one by its triangle's facet), far faces
/// first. Appends to `out`; false when nothing
/// of the mesh faces the camera.
bool ProjectMesh(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box,
                 std::vector<SDL_Vertex>& out);

/// The camera-space depth of a mesh's origin, to draw far meshes first.
float MeshDepth(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box);

}  // namespace Tesk::Sdl
