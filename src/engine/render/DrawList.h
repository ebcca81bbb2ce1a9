#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Affine2.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/render/TextRun.h"

namespace Tesk::Engine {

class GameObject;

/// A texture made in code (a dice skin, a scratch cover); 0 is none.
using TextureId = uint32_t;

/// How much of an image shows.
enum class FillMethod : uint8_t {
    None,
    /// From the left edge (or the right with `FillOrigin` 1).
    Horizontal,
    /// From the bottom edge (or the top with `FillOrigin` 1).
    Vertical,
    /// A wedge swept round the centre, starting at the top (cooldown dials, wheels).
    Radial,
    /// Only the ellipse inscribed in the rectangle, whatever the amount: a round picture (a
    /// turning wheel) whose clear corners then cost nothing to draw or to redraw round.
    Round,
};

/// One vertex of a mesh: position, texture coordinate, tint and the surface's normal there
/// (model space; zero shades each triangle flat by its own facet).
struct MeshVertex {
    Vec3 Position{0.0f};
    Vec2 Uv{0.0f};
    Color Tint{1.0f};
    Vec3 Normal{0.0f};
};

/// A textured triangle mesh in model space (counter-clockwise triangles face outwards).
struct Mesh {
    std::vector<MeshVertex> Vertices;
    std::vector<uint32_t> Indices;
};

/// A mesh placed on the canvas: `Model` takes model space to canvas units (z towards the
/// viewer). The texture is a sprite by name or a texture made in code.
struct MeshDraw {
    std::shared_ptr<const Mesh> Shape;
    std::string Texture;
    TextureId TextureHandle = 0;
    glm::mat4 Model{1.0f};
    Color Tint{1.0f};
};

/// The one camera meshes are seen through. Canvas units are world units: the plane z = 0
/// shows exactly as the canvas, +z comes towards the viewer, and the camera looks down -z
/// from the canvas centre.
struct Camera3d {
    /// Vertical field of view, degrees.
    float FieldOfView = 30.0f;
    /// Towards the light (upper left, in front), world space.
    Vec3 LightDirection{-0.35f, 0.55f, 0.76f};
    /// Share of the tint a face keeps when it faces away from the light.
    float Ambient = 0.45f;
    bool operator==(const Camera3d&) const = default;
};

/// A rectangle (or a part of an image) placed by a 2D map: `Local` in the element's own
/// units, `Transform` to the canvas.
struct QuadDraw {
    Affine2 Transform;
    Rect Local;
    Color Tint{1.0f};
    /// A sprite of the art folder by name; with none (and no handle) a plain colour.
    std::string Sprite;
    TextureId TextureHandle = 0;
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1.0f;
    /// Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: ignored (top).
    int32_t FillOrigin = 0;
    bool FillClockwise = true;
    /// Nine-slice borders (left, bottom, right, top) in the sprite's own units, which are
    /// drawn as canvas units; all zero draws the picture stretched.
    Vec4 Border{0.0f};
};

/// A laid-out text box. `Runs` points at the text's parsed runs, valid for the frame.
struct TextDraw {
    Affine2 Transform;
    Rect Local;
    const std::vector<TextRun>* Runs = nullptr;
    float FontSize = 48.0f;
    Color Tint{1.0f};
    TextAlignment Alignment = TextAlignment::Center;
};

/// A frame's drawing, in order: what widgets and custom components emit and a renderer plays.
/// Clips are canvas rectangles pushed and popped around a subtree (they nest by
/// intersection); every item carries the clip in force when it was added, so a renderer
/// needs no clip stack. Every item remembers the object that drew it and its layer, so a test
/// can read the order.
class DrawList {
public:
    enum class Kind : uint8_t { Quad, Text, Mesh, PushClip, PopClip };
    struct Item {
        Kind What = Kind::Quad;
        /// Index into the list of its kind (quads, texts, meshes, clips).
        uint32_t Index = 0;
        const GameObject* Source = nullptr;
        int32_t Layer = 0;
        /// The clip in force for it (an index for `ClipRect`), -1 for none.
        int32_t Clip = -1;
    };

    Camera3d Camera;

    void Clear();
    void AddQuad(QuadDraw quad);
    void AddText(TextDraw text);
    void AddMesh(MeshDraw mesh);
    /// Narrows the clip to `rect` (intersected with the current one) until `PopClip`.
    void PushClip(const Rect& rect);
    void PopClip();
    /// The clip now in force, if any.
    std::optional<Rect> CurrentClip() const {
        return _clip >= 0 ? std::optional<Rect>(_clipRects[static_cast<size_t>(_clip)])
                          : std::nullopt;
    }

    /// Who draws the next items.
    void SetSource(const GameObject* source) { _source = source; }
    /// The next items belong to a layer of `sortingOrder`, which starts without clips.
    void BeginLayer(int32_t sortingOrder);
    void EndLayer();
    /// Puts the items in drawing order: by layer, equal layers as recorded.
    void Finish();

    const std::vector<Item>& Items() const { return _items; }
    const QuadDraw& QuadAt(const Item& item) const { return _quads[item.Index]; }
    const TextDraw& TextAt(const Item& item) const { return _texts[item.Index]; }
    const MeshDraw& MeshAt(const Item& item) const { return _meshes[item.Index]; }
    /// The canvas rectangle an item is clipped to, if any.
    std::optional<Rect> ClipOf(const Item& item) const {
        return item.Clip >= 0 ? std::optional<Rect>(_clipRects[static_cast<size_t>(item.Clip)])
                              : std::nullopt;
    }
    size_t CountOf(Kind kind) const;

private:
    void Push(Kind kind, size_t index);

    std::vector<Item> _items;
    std::vector<QuadDraw> _quads;
    std::vector<TextDraw> _texts;
    std::vector<MeshDraw> _meshes;
    std::vector<Rect> _clipRects;
    std::vector<int32_t> _clipStack;
    int32_t _clip = -1;
    struct SavedLayer {
        int32_t layer;
        int32_t clip;
        std::vector<int32_t> stack;
    };
    std::vector<SavedLayer> _layers;
    const GameObject* _source = nullptr;
    int32_t _layer = 0;
};

/// A piece of an image: an axis-aligned rectangle of the element with the part of the
/// picture it shows (texture coordinates from the top-left corner, rows running down, so the
/// rectangle's top edge shows row `Uv.Position.y`), or for radial fills a fan of triangles
/// around the polygon's first point, with its texture coordinates.
struct ImagePiece {
    Rect Local;
    Rect Uv;
    /// Radial wedges only: the outline (local units) and its texture coordinates.
    std::vector<Vec2> Polygon;
    std::vector<Vec2> PolygonUv;
};

/// The pieces a quad draws as, after its fill and its nine-slice borders: what every
/// renderer draws, so fills and frames look the same on all of them. `pictureSize` is the
/// picture's own size in its units (for the borders); pieces of zero area are left out.
std::vector<ImagePiece> ExpandQuad(const QuadDraw& quad, Vec2 pictureSize);

}  // namespace Tesk::Engine
