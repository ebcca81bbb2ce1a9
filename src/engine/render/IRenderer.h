#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Tesk::Engine {

/// One vertex of a mesh: position, texture coordinate and tint.
struct MeshVertex {
    Vec3 Position{0.0f};
    Vec2 Uv{0.0f};
    Color Tint{1.0f};
};

/// A textured triangle mesh (a die body) with the matrix that places it.
struct MeshDraw {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;
    std::string Texture;
    glm::mat4 Model{1.0f};
};

/// What drawing needs of the platform. The SDL backend draws to a window; the null
/// renderer records nothing but counts, for tests. Coordinates are canvas units (origin
/// bottom left, y up); the backend scales them to the screen. Drawing only reads state.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    virtual void BeginFrame(Vec2 canvasSize) = 0;
    virtual void DrawRect(const UI::Rect& rect, const Color& color) = 0;
    /// A sprite; `fill` below 1 shows only that share of it (horizontal fill).
    virtual void DrawImage(const UI::Rect& rect, const std::string& sprite, const Color& color,
                           float fill) = 0;
    virtual void DrawText(const UI::Rect& rect, const std::vector<UI::TextRun>& runs,
                          float fontSize, const Color& color, UI::TextAlignment alignment) = 0;
    virtual void DrawMesh(const MeshDraw& mesh) = 0;
    /// Limits the following draws to `clip` (none: the whole canvas); set by masks.
    virtual void SetClip(const std::optional<UI::Rect>& /*clip*/) {}
    virtual void EndFrame() = 0;
};

/// A renderer that draws nothing and counts each kind of call.
class NullRenderer : public IRenderer {
public:
    int32_t Frames = 0;
    int32_t Rects = 0;
    int32_t Images = 0;
    int32_t Texts = 0;
    int32_t Meshes = 0;
    int32_t Clips = 0;

    void BeginFrame(Vec2 /*canvasSize*/) override { ++Frames; }
    void DrawRect(const UI::Rect&, const Color&) override { ++Rects; }
    void DrawImage(const UI::Rect&, const std::string&, const Color&, float) override { ++Images; }
    void DrawText(const UI::Rect&, const std::vector<UI::TextRun>&, float, const Color&,
                  UI::TextAlignment) override {
        ++Texts;
    }
    void DrawMesh(const MeshDraw&) override { ++Meshes; }
    void SetClip(const std::optional<UI::Rect>&) override { ++Clips; }
    void EndFrame() override {}
};

/// Draws every shown image and text of the loaded scenes in hierarchy order (later siblings
/// on top). Fully transparent graphics are skipped, and so are graphics wholly outside their
/// masks.
void DrawCanvas(World& world, IRenderer& renderer, Vec2 canvasSize = {1080.0f, 1920.0f});

}  // namespace Tesk::Engine
