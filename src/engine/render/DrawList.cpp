#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Rect.h"

namespace Tesk::Engine {

void DrawList::Clear() {
    _items.clear();
    _quads.clear();
    _texts.clear();
    _meshes.clear();
    _clipRects.clear();
    _clipStack.clear();
    _clip = -1;
    _layers.clear();
    _source = nullptr;
    _layer = 0;
    Camera = {};
}

void DrawList::Push(Kind kind, size_t index) {
    _items.push_back({kind, static_cast<uint32_t>(index), _source, _layer, _clip});
}

void DrawList::AddQuad(QuadDraw quad) {
    _quads.push_back(std::move(quad));
    Push(Kind::Quad, _quads.size() - 1);
}

void DrawList::AddText(TextDraw text) {
    _texts.push_back(text);
    Push(Kind::Text, _texts.size() - 1);
}

void DrawList::AddMesh(MeshDraw mesh) {
    _meshes.push_back(std::move(mesh));
    Push(Kind::Mesh, _meshes.size() - 1);
}

void DrawList::PushClip(const Rect& rect) {
    const std::optional<Rect> outer = CurrentClip();
    _clipStack.push_back(_clip);
    _clipRects.push_back(outer ? Intersect(*outer, rect) : rect);
    _clip = static_cast<int32_t>(_clipRects.size() - 1);
    Push(Kind::PushClip, _clipRects.size() - 1);
}

void DrawList::PopClip() {
    if (_clipStack.empty()) {
        return;
    }
    _clip = _clipStack.back();
    _clipStack.pop_back();
    Push(Kind::PopClip, 0);
}

void DrawList::BeginLayer(int32_t sortingOrder) {
    _layers.push_back({_layer, _clip, std::move(_clipStack)});
    _clipStack.clear();
    _clip = -1;
    _layer = sortingOrder;
}

void DrawList::EndLayer() {
    if (_layers.empty()) {
        return;
    }
    // Clips left open by the layer end with it.
    while (!_clipStack.empty()) {
        PopClip();
    }
    SavedLayer saved = std::move(_layers.back());
    _layers.pop_back();
    _layer = saved.layer;
    _clip = saved.clip;
    _clipStack = std::move(saved.stack);
}

void DrawList::Finish() {
    std::stable_sort(_items.begin(), _items.end(),
                     [](const Item& a, const Item& b) { return a.Layer < b.Layer; });
}

size_t DrawList::CountOf(Kind kind) const {
    return static_cast<size_t>(std::count_if(_items.begin(), _items.end(),
                                             [kind](const Item& i) { return i.What == kind; }));
}

namespace {

// Where the ray from the centre at `turn` (fractions of a full turn clockwise from the top)
// leaves the rectangle.
Vec2 EdgePoint(const Rect& r, float turn) {
    const float angle = turn * 2.0f * 3.14159265358979f;
    const Vec2 dir{std::sin(angle), std::cos(angle)};
    const Vec2 half = r.Size * 0.5f;
    float t = 1e30f;
    if (std::abs(dir.x) > 1e-6f) {
        t = std::min(t, half.x / std::abs(dir.x));
    }
    if (std::abs(dir.y) > 1e-6f) {
        t = std::min(t, half.y / std::abs(dir.y));
    }
    return r.Center() + dir * t;
}

Vec2 UvOf(const Rect& r, Vec2 p) {
    return {(p.x - r.Position.x) / r.Size.x, 1.0f - (p.y - r.Position.y) / r.Size.y};
}

/// The inscribed ellipse as a fan of 48 sides, which strays from the true outline by under a
/// quarter-percent of its radius.
ImagePiece Round(const Rect& r) {
    constexpr int kSides = 48;
    ImagePiece piece;
    piece.Local = r;
    piece.Uv = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    const Vec2 centre = r.Center();
    const Vec2 half = r.Size * 0.5f;
    // The polygon's sides pass just outside the ellipse, so its edge pixels are all drawn.
    const float reach = 1.0f / std::cos(3.14159265358979f / kSides);
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kSides;
        const Vec2 p = centre + half * reach * Vec2(std::cos(a), std::sin(a));
        piece.Polygon.push_back(glm::clamp(p, r.Min(), r.Max()));
    }
    for (Vec2 p : piece.Polygon) {
        piece.PolygonUv.push_back(UvOf(r, p));
    }
    return piece;
}

ImagePiece Radial(const Rect& r, float amount, bool clockwise) {
    ImagePiece piece;
    piece.Local = r;
    piece.Uv = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    // The corners sit at these turns (clockwise from the top) for any rectangle.
    const float cornerTurn = std::atan2(r.Size.x, r.Size.y) / (2.0f * 3.14159265358979f);
    const std::array<float, 4> corners{cornerTurn, 0.5f - cornerTurn, 0.5f + cornerTurn,
                                       1.0f - cornerTurn};
    auto at = [&](float turn) { return EdgePoint(r, clockwise ? turn : -turn); };
    piece.Polygon.push_back(r.Center());
    piece.Polygon.push_back(at(0.0f));
    for (float c : corners) {
        if (c < amount) {
            piece.Polygon.push_back(at(c));
        }
    }
    piece.Polygon.push_back(at(amount));
    if (!clockwise) {
        // Keep the fan counter-clockwise whichever way it sweeps.
        std::reverse(piece.Polygon.begin() + 1, piece.Polygon.end());
    }
    for (Vec2 p : piece.Polygon) {
        piece.PolygonUv.push_back(UvOf(r, p));
    }
    return piece;
}

std::vector<ImagePiece> Sliced(const Rect& r, Vec4 border, Vec2 picture) {
    // Borders that do not fit shrink together, as a frame smaller than its corners must.
    const float sx = border.x + border.z > r.Size.x && border.x + border.z > 0.0f
                         ? r.Size.x / (border.x + border.z)
                         : 1.0f;
    const float sy = border.y + border.w > r.Size.y && border.y + border.w > 0.0f
                         ? r.Size.y / (border.y + border.w)
                         : 1.0f;
    const std::array<float, 4> xs{r.Position.x, r.Position.x + border.x * sx,
                                  r.Max().x - border.z * sx, r.Max().x};
    const std::array<float, 4> ys{r.Position.y, r.Position.y + border.y * sy,
                                  r.Max().y - border.w * sy, r.Max().y};
    const Vec2 size = glm::max(picture, Vec2(1e-6f));
    const std::array<float, 4> us{0.0f, border.x / size.x, 1.0f - border.z / size.x, 1.0f};
    // Texture rows run down: the bottom edge is v = 1.
    const std::array<float, 4> vs{1.0f, 1.0f - border.y / size.y, border.w / size.y, 0.0f};
    std::vector<ImagePiece> pieces;
    for (size_t j = 0; j < 3; ++j) {
        for (size_t i = 0; i < 3; ++i) {
            const Rect local{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            if (local.Size.x <= 0.0f || local.Size.y <= 0.0f) {
                continue;
            }
            const Rect uv{{us[i], vs[j + 1]}, {us[i + 1] - us[i], vs[j] - vs[j + 1]}};
            pieces.push_back({local, uv, {}, {}});
        }
    }
    return pieces;
}

}  // namespace

std::vector<ImagePiece> ExpandQuad(const QuadDraw& quad, Vec2 pictureSize) {
    const Rect& r = quad.Local;
    if (r.Size.x <= 0.0f || r.Size.y <= 0.0f) {
        return {};
    }
    if (quad.Border != Vec4(0.0f)) {
        return Sliced(r, quad.Border, pictureSize);
    }
    if (quad.Fill == FillMethod::Round) {
        return {Round(r)};
    }
    const float a = std::clamp(quad.FillAmount, 0.0f, 1.0f);
    if (quad.Fill == FillMethod::None || a >= 1.0f) {
        return {{r, {{0.0f, 0.0f}, {1.0f, 1.0f}}, {}, {}}};
    }
    if (a <= 0.0f) {
        return {};
    }
    switch (quad.Fill) {
        case FillMethod::Horizontal:
            if (quad.FillOrigin == 1) {
                return {{{{r.Position.x + r.Size.x * (1.0f - a), r.Position.y},
                          {r.Size.x * a, r.Size.y}},
                         {{1.0f - a, 0.0f}, {a, 1.0f}},
                         {},
                         {}}};
            }
            return {{{r.Position, {r.Size.x * a, r.Size.y}}, {{0.0f, 0.0f}, {a, 1.0f}}, {}, {}}};
        case FillMethod::Vertical:
            if (quad.FillOrigin == 1) {
                return {{{{r.Position.x, r.Position.y + r.Size.y * (1.0f - a)},
                          {r.Size.x, r.Size.y * a}},
                         {{0.0f, 0.0f}, {1.0f, a}},
                         {},
                         {}}};
            }
            return {
                {{r.Position, {r.Size.x, r.Size.y * a}}, {{0.0f, 1.0f - a}, {1.0f, a}}, {}, {}}};
        case FillMethod::Radial:
            return {Radial(r, a, quad.FillClockwise)};
        case FillMethod::None:
        case FillMethod::Round:
            break;
    }
    return {};
}

}  // namespace Tesk::Engine
