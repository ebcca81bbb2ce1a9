#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/DrawContext.h"

namespace Tesk::Engine {

void MeshRenderer::Draw(DrawList& list, const DrawContext& context) const {
    if (!DrawnByOwner) {
        AddTo(list, context);
    }
}

void MeshRenderer::AddTo(DrawList& list, const DrawContext& context) const {
    if (!Shape || !Enabled() || Tint.a * context.Alpha <= 0.0f) {
        return;
    }
    Color tint = Tint;
    tint.a *= context.Alpha;
    list.AddMesh({Shape, Texture, TextureHandle, context.Model, tint});
}

namespace {

// Cell (column, row) of the atlas for each face value.
constexpr std::array<std::array<int, 2>, 6> kAtlasCell{
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}};

}  // namespace

std::shared_ptr<const Mesh> MakeDieMesh(float size, float bevel) {
    auto mesh = std::make_shared<Mesh>();
    const float h = size * 0.5f;
    const float r = std::clamp(bevel, 0.0f, h);
    // Grid lines across a face: equal turns of the rounded rim (a face's grid takes the half of
    // each edge's quarter turn next to it), one wide step over the flat.
    constexpr int kRimSteps = 2;
    std::array<float, 2 * (kRimSteps + 1)> lines{};
    for (int k = 0; k <= kRimSteps; ++k) {
        const float turn = 0.25f * std::numbers::pi_v<float> * static_cast<float>(kRimSteps - k) /
                           static_cast<float>(kRimSteps);
        const float in = r * (1.0f - std::tan(turn));
        lines[static_cast<size_t>(k)] = -h + in;
        lines[lines.size() - 1 - static_cast<size_t>(k)] = h - in;
    }
    struct Face {
        int value;
        Vec3 normal;
        Vec3 right;
        Vec3 up;
    };
    const std::array<Face, 6> faces{{{1, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                                     {6, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                     {2, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                                     {5, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                     {3, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                     {4, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}};
    const Vec3 inner(h - r);
    for (const Face& f : faces) {
        const auto cell = kAtlasCell[static_cast<size_t>(f.value - 1)];
        const float u0 = static_cast<float>(cell[0]) / 3.0f;
        const float v0 = static_cast<float>(cell[1]) / 2.0f;
        const auto base = static_cast<uint32_t>(mesh->Vertices.size());
        for (const float y : lines) {
            for (const float x : lines) {
                const Vec3 onCube = f.normal * h + f.right * x + f.up * y;
                // Round the cube: points past the inner box move onto a sphere of radius r.
                const Vec3 core = glm::clamp(onCube, -inner, inner);
                const Vec3 out = onCube - core;
                const float length = glm::length(out);
                MeshVertex v;
                v.Position = length > 0.0f ? core + out * (r / length) : onCube;
                // The rim's own normals, shared by the faces that meet there, shade it as one
                // smooth curve instead of a staircase of facets.
                v.Normal = length > 0.0f ? out / length : f.normal;
                // Texture rows run downwards: the face's top edge is the cell's first row.
                v.Uv = {u0 + (x / h * 0.5f + 0.5f) / 3.0f, v0 + (0.5f - y / h * 0.5f) / 2.0f};
                mesh->Vertices.push_back(v);
            }
        }
        const auto n = static_cast<uint32_t>(lines.size());
        for (uint32_t j = 0; j + 1 < n; ++j) {
            for (uint32_t i = 0; i + 1 < n; ++i) {
                const uint32_t a = base + j * n + i;
                for (const uint32_t k : {a, a + 1, a + n + 1, a, a + n + 1, a + n}) {
                    mesh->Indices.push_back(k);
                }
            }
        }
    }
    return mesh;
}

std::vector<uint8_t> MakeDieAtlas(int cell, const DieColors& colors) {
    const int width = cell * 3;
    std::vector<uint8_t> rgba(static_cast<size_t>(width * cell * 2) * 4);
    static constexpr std::array<std::array<float, 2>, 9> kSpots{{{0.27f, 0.27f},
                                                                 {0.5f, 0.27f},
                                                                 {0.73f, 0.27f},
                                                                 {0.27f, 0.5f},
                                                                 {0.5f, 0.5f},
                                                                 {0.73f, 0.5f},
                                                                 {0.27f, 0.73f},
                                                                 {0.5f, 0.73f},
                                                                 {0.73f, 0.73f}}};
    static constexpr std::array<std::array<bool, 9>, 6> kPips{{
        {false, false, false, false, true, false, false, false, false},
        {true, false, false, false, false, false, false, false, true},
        {true, false, false, false, true, false, false, false, true},
        {true, false, true, false, false, false, true, false, true},
        {true, false, true, false, true, false, true, false, true},
        {true, false, true, true, false, true, true, false, true},
    }};
    const float radius = static_cast<float>(cell) * 0.085f;
    // How dark a pip's shaded wall gets.
    constexpr float kPipShade = 0.45f;
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int face = 0; face < 6; ++face) {
        const int ox = kAtlasCell[static_cast<size_t>(face)][0] * cell;
        const int oy = kAtlasCell[static_cast<size_t>(face)][1] * cell;
        const Color pip = face == 0 ? colors.OnePip : colors.Pips;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                float ink = 0.0f;
                float lit = 1.0f;
                for (size_t s = 0; s < 9; ++s) {
                    if (!kPips[static_cast<size_t>(face)][s]) {
                        continue;
                    }
                    const float dx =
                        static_cast<float>(x) + 0.5f - kSpots[s][0] * static_cast<float>(cell);
                    const float dy =
                        static_cast<float>(y) + 0.5f - kSpots[s][1] * static_cast<float>(cell);
                    const float d = std::sqrt(dx * dx + dy * dy);
                    // One pixel of soft edge keeps the pips round when the die turns. A pip
                    // is a dimple lit from the upper left: its wall on that side faces away
                    // from the light and falls into shade, the far wall catches it.
                    const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                    if (cover > ink) {
                        ink = cover;
                        const float across = std::clamp((dx + dy) / (radius * 1.4f), -1.0f, 1.0f);
                        const float wall = std::clamp(d / radius, 0.0f, 1.0f);
                        lit = 1.0f - kPipShade * wall * wall * std::max(-across, 0.0f);
                    }
                }
                const Color shade = glm::mix(colors.Body, pip * lit, ink);
                const size_t at = (static_cast<size_t>(oy + y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(ox + x)) *
                                  4;
                rgba[at] = byte(shade.r);
                rgba[at + 1] = byte(shade.g);
                rgba[at + 2] = byte(shade.b);
                rgba[at + 3] = 255;
            }
        }
    }
    return rgba;
}

}  // namespace Tesk::Engine
