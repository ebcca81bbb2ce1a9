#include "backend-sdl/DrawRecorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "backend-sdl/MeshDrawer.h"
#include "backend-sdl/SoftwareBlit.h"
#include "engine/render/DrawContext.h"

namespace Tesk::Sdl {
namespace {

// The whole pixels a float rectangle may touch.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(x0)) - 1;
    const int top = static_cast<int>(std::floor(y0)) - 1;
    return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
            static_cast<int>(std::ceil(y1)) + 1 - top};
}

// The screen edges of one quad's pieces, each placed once. Pieces that meet share an edge, but
// worked out apart a meeting edge can land a hair either side of half a pixel (389.499969 and
// 389.5), and rounding then leaves a line of background between the two.
class SharedEdges {
public:
    SDL_Rect Whole(const PixelRect& r) {
        const int x0 = static_cast<int>(std::lround(Snap(_xs, r.X)));
        const int y0 = static_cast<int>(std::lround(Snap(_ys, r.Y)));
        const int x1 = static_cast<int>(std::lround(Snap(_xs, r.X + r.W)));
        const int y1 = static_cast<int>(std::lround(Snap(_ys, r.Y + r.H)));
        return {x0, y0, x1 - x0, y1 - y0};
    }

private:
    static float Snap(std::vector<float>& seen, float edge) {
        for (const float s : seen) {
            if (std::abs(s - edge) < 1e-3f) {
                return s;
            }
        }
        seen.push_back(edge);
        return edge;
    }
    std::vector<float> _xs;
    std::vector<float> _ys;
};

SDL_Rect CoverOf(const std::vector<SDL_Vertex>& vertices) {
    float x0 = vertices[0].position.x;
    float y0 = vertices[0].position.y;
    float x1 = x0;
    float y1 = y0;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return Cover(x0, y0, x1, y1);
}

// The pixels a text's drawn lines may touch, turned with it about its pivot.
SDL_Rect CoverOfText(const PixelRect& drawn, const TextTurn& turn) {
    float x0 = drawn.X - 2.0f;
    float y0 = drawn.Y - 2.0f;
    float x1 = drawn.X + drawn.W + 2.0f;
    float y1 = drawn.Y + drawn.H + 2.0f;
    if (turn.Degrees != 0.0f) {
        const float a = glm::radians(turn.Degrees);
        const float cs = std::cos(a);
        const float sn = std::sin(a);
        const SDL_FPoint p = turn.Centre;
        float lx = 1e30f;
        float ly = 1e30f;
        float hx = -1e30f;
        float hy = -1e30f;
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
            const float rx = p.x + (x - p.x) * cs - (y - p.y) * sn;
            const float ry = p.y + (x - p.x) * sn + (y - p.y) * cs;
            lx = std::min(lx, rx);
            ly = std::min(ly, ry);
            hx = std::max(hx, rx);
            hy = std::max(hy, ry);
        }
        x0 = lx;
        y0 = ly;
        x1 = hx;
        y1 = hy;
    }
    return Cover(x0, y0, x1, y1);
}

bool Straight(const Engine::Affine2& m) {
    return m.IsAxisAligned() && m.X.x > 0.0f && m.Y.y > 0.0f;
}

DrawCommand CommandOf(DrawCommand::Kind what, const Engine::Color& tint, const SDL_Rect& clip) {
    DrawCommand c;
    c.What = what;
    c.Tint = tint;
    c.Clip = clip;
    return c;
}

}  // namespace

DrawRecorder::DrawRecorder(TextureRegistry& textures, FrameComposer& composer, TextRenderer& texts)
    : _textures(&textures), _composer(&composer), _texts(&texts) {}

void DrawRecorder::Record(const Engine::DrawList& list, const RecordSettings& settings) {
    _settings = settings;
    _frame.clear();
    _meshRun = 0;
    _source = nullptr;
    _part = 0;
    _camera = list.Camera;
    for (const Engine::DrawList::Item& item : list.Items()) {
        const std::optional<SDL_Rect> clip = ClipOf(list, item);
        if (!clip) {
            continue;
        }
        if (item.Source != _source) {
            _source = item.Source;
            _part = 0;
        }
        switch (item.What) {
            case Engine::DrawList::Kind::Quad:
                AddQuad(list.QuadAt(item), *clip);
                break;
            case Engine::DrawList::Kind::Text:
                AddText(list.TextAt(item), *clip);
                break;
            case Engine::DrawList::Kind::Mesh:
                AddMesh(list.MeshAt(item), *clip);
                break;
            case Engine::DrawList::Kind::PushClip:
            case Engine::DrawList::Kind::PopClip:
                break;
        }
    }
}

std::optional<SDL_Rect> DrawRecorder::ClipOf(const Engine::DrawList& list,
                                             const Engine::DrawList::Item& item) const {
    const std::optional<Engine::Rect> canvasClip = list.ClipOf(item);
    if (!canvasClip) {
        return _settings.Canvas;
    }
    const PixelRect r = _settings.Box.ToScreen(*canvasClip);
    const SDL_Rect px{
        static_cast<int>(std::lround(r.X)), static_cast<int>(std::lround(r.Y)),
        static_cast<int>(std::lround(r.X + r.W)) - static_cast<int>(std::lround(r.X)),
        static_cast<int>(std::lround(r.Y + r.H)) - static_cast<int>(std::lround(r.Y))};
    SDL_Rect clip{};
    if (SDL_IntersectRect(&px, &_settings.Canvas, &clip) == SDL_FALSE) {
        return std::nullopt;
    }
    return clip;
}

void DrawRecorder::Keep(DrawCommand&& c) {
    SDL_Rect cut{};
    // Kept even when clipped away wholly, so a list scrolling in its mask keeps the frame's
    // commands in step with the last frame's (and only the rows that moved are drawn again).
    if (SDL_IntersectRect(&c.Bounds, &c.Clip, &cut) == SDL_FALSE) {
        cut = {0, 0, 0, 0};
    }
    c.Bounds = cut;
    c.Key = {_source, _part++};
    _frame.push_back(std::move(c));
}

PixelRect DrawRecorder::ScreenOf(const Engine::QuadDraw& q, const Engine::Rect& local) const {
    return _settings.Box.ToScreen(Engine::BoundsOf(q.Transform, local));
}

void DrawRecorder::AddQuad(const Engine::QuadDraw& q, const SDL_Rect& clip) {
    ++_meshRun;
    const bool textured = !q.Sprite.empty() || q.TextureHandle != 0;
    const bool sliced = q.Border != Engine::Vec4(0.0f);
    const Engine::Vec2 picture =
        sliced && textured ? _textures->NativeSize(q.Sprite, q.TextureHandle).value_or(q.Local.Size)
                           : q.Local.Size;
    const std::vector<Engine::ImagePiece> pieces = Engine::ExpandQuad(q, picture);
    if (pieces.empty()) {
        return;
    }
    if (!Straight(q.Transform) || !pieces.front().Polygon.empty()) {
        AddQuadGeometry(q, pieces, clip);
    } else if (!textured) {
        AddFills(q, pieces, clip);
    } else {
        AddPictures(q, pieces, picture, sliced, clip);
    }
}

void DrawRecorder::AddFills(const Engine::QuadDraw& q,
                            const std::vector<Engine::ImagePiece>& pieces, const SDL_Rect& clip) {
    SharedEdges edges;
    for (const Engine::ImagePiece& piece : pieces) {
        DrawCommand c = CommandOf(DrawCommand::Kind::Rect, q.Tint, clip);
        // Both edges to the nearest pixel edge, as pictures are placed: cut separately, a
        // fill's start and width left a line of pixels between neighbours.
        const PixelRect exact = ScreenOf(q, piece.Local);
        SDL_Rect whole = edges.Whole(exact);
        whole.w = exact.W > 0.0f ? std::max(whole.w, 1) : whole.w;
        whole.h = exact.H > 0.0f ? std::max(whole.h, 1) : whole.h;
        c.Fill = {static_cast<float>(whole.x), static_cast<float>(whole.y),
                  static_cast<float>(whole.w), static_cast<float>(whole.h)};
        c.Bounds = Cover(c.Fill.x, c.Fill.y, c.Fill.x + c.Fill.w, c.Fill.y + c.Fill.h);
        Keep(std::move(c));
    }
}

void DrawRecorder::AddPictures(const Engine::QuadDraw& q,
                               const std::vector<Engine::ImagePiece>& pieces,
                               Engine::Vec2 pictureSize, bool sliced, const SDL_Rect& clip) {
    // Whole pixels: a raster of exactly this size is then copied unscaled.
    SharedEdges edges;
    const SDL_Rect whole = edges.Whole(ScreenOf(q, q.Local));
    if (whole.w <= 0 || whole.h <= 0) {
        return;
    }
    // A frame's corners keep their size: its picture is rastered at one unit per canvas unit.
    const Engine::Affine2& m = q.Transform;
    const float scale = _settings.Box.Scale;
    const int rw = sliced ? static_cast<int>(std::lround(pictureSize.x * m.X.x * scale)) : whole.w;
    const int rh = sliced ? static_cast<int>(std::lround(pictureSize.y * m.Y.y * scale)) : whole.h;
    uint32_t version = 0;
    const SpriteCache::Sprite s = _textures->Picture(q.Sprite, q.TextureHandle, rw, rh, version);
    if (s.Texture == nullptr) {
        return;
    }
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;
    std::vector<bool> cropped;
    for (const Engine::ImagePiece& piece : pieces) {
        const SDL_Rect target = edges.Whole(ScreenOf(q, piece.Local));
        if (target.w <= 0 || target.h <= 0) {
            continue;
        }
        const Engine::Rect& uv = piece.Uv;
        const auto at = [](float f, int size) {
            return static_cast<int>(std::lround(f * static_cast<float>(size)));
        };
        sources.push_back(
            {at(uv.Position.x, s.Width), at(uv.Position.y, s.Height),
             std::max(1, at(uv.Position.x + uv.Size.x, s.Width) - at(uv.Position.x, s.Width)),
             std::max(1, at(uv.Position.y + uv.Size.y, s.Height) - at(uv.Position.y, s.Height))});
        targets.push_back(target);
        cropped.push_back(uv != Engine::Rect{{0.0f, 0.0f}, {1.0f, 1.0f}});
    }
    if (_settings.Software && sliced && targets.size() > 1 &&
        AddComposed(q, s, version, whole, sources, targets, clip)) {
        return;
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        AddPicture(q, s, q.TextureHandle, version, sources[i], targets[i], cropped[i], clip);
    }
}

bool DrawRecorder::AddComposed(const Engine::QuadDraw& q, const SpriteCache::Sprite& picture,
                               uint32_t version, const SDL_Rect& whole,
                               const std::vector<SDL_Rect>& sources,
                               const std::vector<SDL_Rect>& targets, const SDL_Rect& clip) {
    std::vector<SDL_Rect> placed = targets;
    for (SDL_Rect& r : placed) {
        r.x -= whole.x;
        r.y -= whole.y;
    }
    SDL_Texture* frame = _composer->Compose(picture, q.TextureHandle, version, whole, sources,
                                            placed, _settings.HandBlits);
    if (frame == nullptr) {
        return false;
    }
    AddPicture(q, {frame, whole.w, whole.h, false}, 0, version, {0, 0, whole.w, whole.h}, whole,
               false, clip);
    return true;
}

void DrawRecorder::AddPicture(const Engine::QuadDraw& q, const SpriteCache::Sprite& picture,
                              Engine::TextureId handle, uint32_t version, const SDL_Rect& source,
                              const SDL_Rect& target, bool cropped, const SDL_Rect& clip) {
    DrawCommand c = CommandOf(DrawCommand::Kind::Image, q.Tint, clip);
    c.Picture = picture;
    c.Version = version;
    c.Target = target;
    c.Cropped = cropped;
    c.Source = source;
    c.Handle = handle;
    c.ByHand = _settings.HandBlits && (handle != 0 || TextureReader::Readable(picture.Texture));
    c.Bounds = {c.Target.x - 1, c.Target.y - 1, c.Target.w + 2, c.Target.h + 2};
    Keep(std::move(c));
}

void DrawRecorder::AddQuadGeometry(const Engine::QuadDraw& q,
                                   const std::vector<Engine::ImagePiece>& pieces,
                                   const SDL_Rect& clip) {
    const Engine::Affine2& m = q.Transform;
    const Letterbox& box = _settings.Box;
    DrawCommand c = CommandOf(DrawCommand::Kind::Geometry, q.Tint, clip);
    if (!q.Sprite.empty() || q.TextureHandle != 0) {
        const int w = static_cast<int>(std::lround(glm::length(m.X) * q.Local.Size.x * box.Scale));
        const int h = static_cast<int>(std::lround(glm::length(m.Y) * q.Local.Size.y * box.Scale));
        c.Picture = _textures->Picture(q.Sprite, q.TextureHandle, w, h, c.Version);
        if (c.Picture.Texture == nullptr) {
            return;
        }
    }
    const SDL_Color tint = ColorBytes(q.Tint);
    auto vertex = [&](Engine::Vec2 local, Engine::Vec2 uv) {
        const Engine::Vec2 px = box.ToScreen(m.Apply(local));
        c.Vertices.push_back({{px.x, px.y}, tint, {uv.x, uv.y}});
    };
    for (const Engine::ImagePiece& piece : pieces) {
        if (!piece.Polygon.empty()) {
            for (size_t i = 1; i + 1 < piece.Polygon.size(); ++i) {
                vertex(piece.Polygon[0], piece.PolygonUv[0]);
                vertex(piece.Polygon[i], piece.PolygonUv[i]);
                vertex(piece.Polygon[i + 1], piece.PolygonUv[i + 1]);
            }
            continue;
        }
        const Engine::Rect& r = piece.Local;
        const Engine::Rect& uv = piece.Uv;
        const Engine::Vec2 u{uv.Position.x, uv.Position.x + uv.Size.x};
        const Engine::Vec2 v{uv.Position.y + uv.Size.y, uv.Position.y};  // bottom, top rows
        const std::array<Engine::Vec2, 4> corners{r.Min(), Engine::Vec2(r.Max().x, r.Min().y),
                                                  r.Max(), Engine::Vec2(r.Min().x, r.Max().y)};
        const std::array<Engine::Vec2, 4> uvs{Engine::Vec2(u.x, v.x), Engine::Vec2(u.y, v.x),
                                              Engine::Vec2(u.y, v.y), Engine::Vec2(u.x, v.y)};
        for (const size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
            vertex(corners[i], uvs[i]);
        }
    }
    if (c.Vertices.empty()) {
        return;
    }
    c.Bounds = CoverOf(c.Vertices);
    Keep(std::move(c));
}

void DrawRecorder::AddText(const Engine::TextDraw& t, const SDL_Rect& clip) {
    ++_meshRun;
    if (t.Runs == nullptr) {
        return;
    }
    const Engine::Affine2& m = t.Transform;
    const Letterbox& box = _settings.Box;
    DrawCommand c = CommandOf(DrawCommand::Kind::Text, t.Tint, clip);
    c.Alignment = t.Alignment;
    const bool straight = Straight(m);
    // Text scales with its element (a popup growing in), at the height's scale.
    const float sx = straight ? m.X.x : glm::length(m.X);
    const float sy = straight ? m.Y.y : glm::length(m.Y);
    c.FontSize = t.FontSize * sy;
    const Engine::Vec2 size = t.Local.Size * Engine::Vec2(sx, sy);
    const Engine::Vec2 centre = m.Apply(t.Local.Center());
    c.Box = box.ToScreen(Engine::Rect{centre - size * 0.5f, size});
    // Only what the box can show is kept, compared with the last frame and laid out.
    c.Runs = _texts->Shown(c.Box, *t.Runs, c.FontSize, box.Scale);
    if (!straight) {
        const Engine::Vec2 pivot = box.ToScreen(centre);
        // Screen rows run down, so a turn to the left on the canvas is a negative angle here.
        c.Turn = {-glm::degrees(std::atan2(m.X.y, m.X.x)), {pivot.x, pivot.y}};
    }
    // The laid-out lines, which may run past the box (a long word, more lines than fit).
    const std::optional<PixelRect> drawn =
        _texts->Bounds(c.Box, c.Runs, c.FontSize, c.Alignment, box.Scale);
    if (!drawn) {
        return;
    }
    c.Bounds = CoverOfText(*drawn, c.Turn);
    // Looked up every frame it shows, drawn again or not, so its icons' rasters stay in use;
    // a text clipped away wholly asks for none.
    const bool hasIcon = std::any_of(c.Runs.begin(), c.Runs.end(),
                                     [](const Engine::TextRun& run) { return run.IsSprite(); });
    if (hasIcon && Overlaps(c.Bounds, c.Clip)) {
        c.Icons = _texts->Icons(c.Box, c.Runs, c.FontSize, c.Alignment, box.Scale);
    }
    Keep(std::move(c));
}

void DrawRecorder::AddMesh(const Engine::MeshDraw& mesh, const SDL_Rect& clip) {
    DrawCommand c;
    c.What = DrawCommand::Kind::Mesh;
    c.Clip = clip;
    if (!ProjectMesh(mesh, _camera, _settings.Box, c.Vertices) || c.Vertices.empty()) {
        return;
    }
    c.Depth = MeshDepth(mesh, _camera, _settings.Box);
    c.MeshRun = _meshRun;
    c.TextureName = mesh.Texture;
    c.Handle = mesh.TextureHandle;
    c.Picture = _textures->Picture(mesh.Texture, mesh.TextureHandle, 512, 512, c.Version);
    // An opaque die needs no blending, which is most of the cost in software.
    c.Opaque = c.Picture.Opaque && mesh.Tint.a >= 1.0f &&
               std::all_of(mesh.Shape->Vertices.begin(), mesh.Shape->Vertices.end(),
                           [](const Engine::MeshVertex& v) { return v.Tint.a >= 1.0f; });
    c.Bounds = CoverOf(c.Vertices);
    Keep(std::move(c));
}

}  // namespace Tesk::Sdl
