#include "backend-sdl/DrawCommand.h"

#include <cstring>

namespace Tesk::Sdl {

bool DrawCommand::CutsUnevenly() const {
    const auto scaled = [](const InlineIcon& icon) {
        return icon.Picture.Texture != nullptr &&
               (icon.Picture.Width != icon.Side || icon.Picture.Height != icon.Side);
    };
    return (What == Kind::Image && !ByHand &&
            (Cropped || Target.w != Picture.Width || Target.h != Picture.Height)) ||
           What == Kind::Geometry ||
           (What == Kind::Text &&
            (Turn.Degrees != 0.0f || std::any_of(Icons.begin(), Icons.end(), scaled)));
}

bool DrawCommand::SameVertices(const DrawCommand& o) const {
    return Vertices.size() == o.Vertices.size() &&
           std::memcmp(Vertices.data(), o.Vertices.data(), Vertices.size() * sizeof(SDL_Vertex)) ==
               0;
}

bool DrawCommand::operator==(const DrawCommand& o) const {
    if (What != o.What || !SameRect(Bounds, o.Bounds) || !SameRect(Clip, o.Clip) ||
        !SameColor(Tint, o.Tint) || Version != o.Version) {
        return false;
    }
    switch (What) {
        case Kind::Rect:
            return true;  // the bounds and the colour say it all
        case Kind::Image:
            return Picture.Texture == o.Picture.Texture && Picture.Width == o.Picture.Width &&
                   Picture.Height == o.Picture.Height && SameRect(Source, o.Source) &&
                   SameRect(Target, o.Target) && Cropped == o.Cropped;
        case Kind::Text:
            return Runs == o.Runs && FontSize == o.FontSize && Alignment == o.Alignment &&
                   Box.X == o.Box.X && Box.Y == o.Box.Y && Box.W == o.Box.W && Box.H == o.Box.H &&
                   Turn.Degrees == o.Turn.Degrees && Turn.Centre.x == o.Turn.Centre.x &&
                   Turn.Centre.y == o.Turn.Centre.y && Icons == o.Icons;
        case Kind::Mesh:
            return Picture.Texture == o.Picture.Texture && Depth == o.Depth &&
                   MeshRun == o.MeshRun && SameVertices(o);
        case Kind::Geometry:
            return Picture.Texture == o.Picture.Texture && SameVertices(o);
    }
    return false;
}

}  // namespace Tesk::Sdl
