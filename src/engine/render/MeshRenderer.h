#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {

/// Draws a 3D mesh where its object is: the object's transform (through its parents, in
/// canvas units; under a UI element, about the element's pivot) places the mesh, and the
/// scene's one camera sees it, lit from the upper left. A die body is this component with the
/// die mesh and its skin's texture.
class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> Shape;
    /// A sprite by name, or a texture made in code (wins when set).
    std::string Texture;
    TextureId TextureHandle = 0;
    Color Tint{1.0f};
    /// Another component of the object draws the mesh through `AddTo`, after what it lays
    /// below it (a die's shadow), whatever the order of the two components.
    bool DrawnByOwner = false;

    CanvasRole GetCanvasRole() const override { return CanvasRole::Drawable; }
    void Draw(DrawList& list, const DrawContext& context) const override;
    /// Adds the mesh where the context places it (nothing while disabled or clear).
    void AddTo(DrawList& list, const DrawContext& context) const;
};

/// The colours of a dice skin's faces.
struct DieColors {
    Color Body{0.96f, 0.96f, 0.96f, 1.0f};
    Color Pips{0.12f, 0.12f, 0.12f, 1.0f};
    /// The single pip of the one (red on classic dice).
    Color OnePip{0.75f, 0.10f, 0.12f, 1.0f};
};

/// A die of side `size` centred on its origin, its edges rounded with radius `bevel`: the
/// faces 1 to 6 map onto the 3 x 2 face atlas of `MakeDieAtlas`, 1 front (+z), 6 back,
/// 2 top, 5 bottom, 3 right, 4 left (opposite faces add up to 7).
std::shared_ptr<const Mesh> MakeDieMesh(float size, float bevel);

/// The face atlas of a die: RGBA bytes, `cell` x 3 wide by `cell` x 2 high, each face's pips
/// drawn round and sunk (the wall toward the light in shade) in code, one atlas per skin.
std::vector<uint8_t> MakeDieAtlas(int cell, const DieColors& colors = {});

}  // namespace Tesk::Engine
