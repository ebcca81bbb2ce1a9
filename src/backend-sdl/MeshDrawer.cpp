#include "backend-sdl/MeshDrawer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

namespace Tesk::Sdl {
namespace {

using Engine::Vec3;
using Engine::Vec4;

struct View {
    glm::mat4 viewProjection;
    Vec3 eye;
};

View MakeView(const MeshCamera& camera, const Letterbox& box) {
    const float fov = glm::radians(camera.FieldOfView);
    const float distance = box.Canvas.y * 0.5f / std::tan(fov * 0.5f);
    const Vec3 centre{box.Canvas * 0.5f, 0.0f};
    const Vec3 eye = centre + Vec3(0.0f, 0.0f, distance);
    const glm::mat4 view = glm::lookAt(eye, centre, Vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 projection =
        glm::perspective(fov, box.Canvas.x / box.Canvas.y, distance * 0.05f, distance * 4.0f);
    return {projection * view, eye};
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

float MeshDepth(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box) {
    const View v = MakeView(camera, box);
    const Vec3 origin(mesh.Model[3]);
    return glm::length(origin - v.eye);
}

bool ProjectMesh(const Engine::MeshDraw& mesh, const MeshCamera& camera, const Letterbox& box,
                 std::vector<SDL_Vertex>& out) {
    const View v = MakeView(camera, box);
    if (!mesh.Shape) {
        return false;
    }
    const Engine::Mesh& shape = *mesh.Shape;
    const Vec3 light = glm::normalize(camera.LightDirection);
    std::vector<Vec3> world(shape.Vertices.size());
    std::vector<SDL_FPoint> screen(shape.Vertices.size());
    std::vector<bool> visible(shape.Vertices.size());
    for (size_t i = 0; i < shape.Vertices.size(); ++i) {
        const Vec4 w = mesh.Model * Vec4(shape.Vertices[i].Position, 1.0f);
        world[i] = Vec3(w);
        const Vec4 clip = v.viewProjection * w;
        visible[i] = clip.w > 1e-4f;
        const Engine::Vec2 ndc = visible[i] ? Engine::Vec2(clip) / clip.w : Engine::Vec2(0.0f);
        const Engine::Vec2 canvas = (ndc * 0.5f + 0.5f) * box.Canvas;
        const Engine::Vec2 px = box.ToScreen(canvas);
        screen[i] = {px.x, px.y};
    }
    // A vertex with a normal is shaded on its own, so the shade runs smoothly over the faces
    // that share it; the normals turn with the model (its inverse transpose keeps them square
    // to a squashed surface).
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(mesh.Model)));
    auto shadeOf = [&](Vec3 normal) {
        const float diffuse = std::max(0.0f, glm::dot(normal, light));
        return camera.Ambient + (1.0f - camera.Ambient) * diffuse;
    };
    std::vector<float> vertexShade(shape.Vertices.size(), -1.0f);
    for (size_t i = 0; i < shape.Vertices.size(); ++i) {
        const Vec3 n = turn * shape.Vertices[i].Normal;
        const float length = glm::length(n);
        if (length > 0.0f && std::isfinite(length)) {
            vertexShade[i] = shadeOf(n / length);
        }
    }
    struct Face {
        size_t first;
        float depth;
        float shade;
    };
    std::vector<Face> faces;
    const size_t triangles = shape.Indices.size() / 3;
    faces.reserve(triangles);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = shape.Indices[3 * t];
        const uint32_t b = shape.Indices[3 * t + 1];
        const uint32_t c = shape.Indices[3 * t + 2];
        if (a >= world.size() || b >= world.size() || c >= world.size() || !visible[a] ||
            !visible[b] || !visible[c]) {
            continue;
        }
        const Vec3 n = glm::cross(world[b] - world[a], world[c] - world[a]);
        const float length = glm::length(n);
        const Vec3 centre = (world[a] + world[b] + world[c]) / 3.0f;
        // Counter-clockwise faces are the front; the rest face away from the camera.
        if (length <= 0.0f || glm::dot(n, v.eye - centre) <= 0.0f) {
            continue;
        }
        faces.push_back({3 * t, glm::length(v.eye - centre), shadeOf(n / length)});
    }
    std::stable_sort(faces.begin(), faces.end(),
                     [](const Face& x, const Face& y) { return x.depth > y.depth; });
    out.reserve(out.size() + faces.size() * 3);
    for (const Face& f : faces) {
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = shape.Indices[f.first + k];
            const Engine::MeshVertex& mv = shape.Vertices[index];
            const Engine::Color tint = mv.Tint * mesh.Tint;
            const float shade = vertexShade[index] >= 0.0f ? vertexShade[index] : f.shade;
            out.push_back({screen[index],
                           SDL_Color{Byte(tint.r * shade), Byte(tint.g * shade),
                                     Byte(tint.b * shade), Byte(tint.a)},
                           SDL_FPoint{mv.Uv.x, mv.Uv.y}});
        }
    }
    return !faces.empty();
}

}  // namespace Tesk::Sdl
