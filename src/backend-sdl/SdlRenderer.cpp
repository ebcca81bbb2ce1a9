#include "backend-sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "core/log/Log.h"
#include "engine/render/DrawContext.h"

namespace Tesk::Sdl {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_FRect ToSdl(const PixelRect& r) {
    return {r.X, r.Y, r.W, r.H};
}

// The whole pixels a float rectangle may touch.
SDL_Rect Cover(float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(x0)) - 1;
    const int top = static_cast<int>(std::floor(y0)) - 1;
    return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
            static_cast<int>(std::ceil(y1)) + 1 - top};
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

int64_t Area(const SDL_Rect& r) {
    return static_cast<int64_t>(r.w) * r.h;
}

// Joins overlapping rectangles until none overlap, so no pixel is drawn twice; near ones join
// too when their union wastes little, so a scrolling list redraws as one pass, not a pass a row.
void Merge(std::vector<SDL_Rect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const SDL_Rect joined = Union(rects[i], rects[j]);
                if (Overlaps(rects[i], rects[j]) ||
                    Area(joined) * 4 <= (Area(rects[i]) + Area(rects[j])) * 5) {
                    rects[i] = joined;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

/// Names a command across frames.
struct SdlRenderer::CommandKey {
    const void* Source = nullptr;
    uint32_t Part = 0;
    bool operator==(const CommandKey&) const = default;
};

struct SdlRenderer::CommandKeyHash {
    size_t operator()(const CommandKey& k) const {
        return std::hash<const void*>()(k.Source) ^
               (static_cast<size_t>(k.Part) * 0x9E3779B97F4A7C15ULL);
    }
};

/// One recorded draw call, resolved to what it puts on screen and the pixels it may touch.
struct SdlRenderer::Command {
    enum class Kind : uint8_t { Rect, Image, Text, Mesh, Geometry };

    Kind What = Kind::Rect;
    /// Who drew it: the item's source and the command's place among that source's.
    CommandKey Key{};
    SDL_Rect Bounds{};
    /// The pixels it may draw in (its mask's, else the canvas).
    SDL_Rect Clip{};
    Engine::Color Tint{};
    SDL_FRect Fill{};
    SpriteCache::Sprite Picture{};
    /// Bumped by every update of a texture made in code.
    uint32_t Version = 0;
    SDL_Rect Source{};
    SDL_Rect Target{};
    bool Cropped = false;
    PixelRect Box{};
    std::vector<UI::TextRun> Runs;
    float FontSize = 0.0f;
    UI::TextAlignment Alignment = UI::TextAlignment::Left;
    TextTurn Turn{};
    std::vector<SDL_Vertex> Vertices;
    std::string TextureName;
    Engine::TextureId Handle = 0;
    float Depth = 0.0f;
    bool Opaque = false;
    /// An image drawn by `BlitByHand`, which cuts scaled pictures exactly.
    bool ByHand = false;
    int32_t MeshRun = 0;
    /// Frames this command has been drawn unchanged.
    int32_t Age = 0;
    /// Inline icons are looked up only while the text draws, so the sprite cache settles on
    /// their raster a few frames after they appear: such texts keep drawing until then.
    bool Settling() const {
        return What == Kind::Text && Age < 3 &&
               std::any_of(Runs.begin(), Runs.end(),
                           [](const UI::TextRun& run) { return run.IsSprite(); });
    }

    bool SameVertices(const Command& o) const {
        return Vertices.size() == o.Vertices.size() &&
               std::memcmp(Vertices.data(), o.Vertices.data(),
                           Vertices.size() * sizeof(SDL_Vertex)) == 0;
    }

    bool operator==(const Command& o) const {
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
                       Box.X == o.Box.X && Box.Y == o.Box.Y && Box.W == o.Box.W &&
                       Box.H == o.Box.H && Turn.Degrees == o.Turn.Degrees &&
                       Turn.Centre.x == o.Turn.Centre.x && Turn.Centre.y == o.Turn.Centre.y;
            case Kind::Mesh:
                return Picture.Texture == o.Picture.Texture && Depth == o.Depth &&
                       MeshRun == o.MeshRun && SameVertices(o);
            case Kind::Geometry:
                return Picture.Texture == o.Picture.Texture && SameVertices(o);
        }
        return false;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, const std::filesystem::path& assetsDir)
    : _renderer(&renderer),
      _sprites(std::make_unique<SpriteCache>(renderer, assetsDir / "art")),
      _texts(std::make_unique<TextRenderer>(renderer, *_sprites)) {
    SDL_RendererInfo info{};
    _software =
        SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Text is drawn while a command runs, within the clip it set.
    _texts->SetBlit([this](SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                           SDL_Color tint) {
        if (!_handBlits) {
            return false;
        }
        const TextureReader reader(texture);
        return reader.View() && BlitViewByHand(*reader.View(), _currentClip, source, target, tint);
    });
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, handle] : _handles) {
        SDL_DestroyTexture(handle.Texture);
    }
    for (auto& [key, frame] : _composed) {
        SDL_DestroyTexture(frame.Texture);
    }
}

SDL_Texture* SdlRenderer::ComposedFrame(const SpriteCache::Sprite& picture,
                                        Engine::TextureId handle, uint32_t version,
                                        const SDL_Rect& whole, const std::vector<SDL_Rect>& sources,
                                        const std::vector<SDL_Rect>& targets) {
    std::string key;
    key.reserve(32 + 32 * sources.size());
    auto add = [&key](int64_t n) { key.append(std::to_string(n)).push_back(','); };
    add(reinterpret_cast<intptr_t>(picture.Texture));
    add(version);
    add(whole.w);
    add(whole.h);
    for (size_t i = 0; i < sources.size(); ++i) {
        for (const SDL_Rect& r : {sources[i], targets[i]}) {
            add(r.x);
            add(r.y);
            add(r.w);
            add(r.h);
        }
    }
    if (auto it = _composed.find(key); it != _composed.end()) {
        it->second.LastUsed = _frameNumber;
        return it->second.Texture;
    }
    // A frame that is growing or shrinking (a popup coming in) has a new size every frame:
    // it is composed only once it keeps a size for two frames, and drawn piece by piece till
    // then, since every one of those frames is redrawn anyway.
    _askedNow.insert(key);
    if (!_askedBefore.contains(key)) {
        return nullptr;
    }
    if (_handBlits) {
        if (SDL_Texture* frame = ComposeByHand(picture, handle, whole, sources, targets)) {
            _composed.emplace(std::move(key), Composed{frame, _frameNumber});
            return frame;
        }
    }
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, whole.w, whole.h);
    if (frame == nullptr) {
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, frame);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The pieces do not overlap: copied as they are, the frame then blends as they would.
    SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(picture.Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture.Texture, 255);
    for (size_t i = 0; i < sources.size(); ++i) {
        SDL_RenderCopy(_renderer, picture.Texture, &sources[i], &targets[i]);
    }
    SDL_SetTextureBlendMode(picture.Texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(_renderer, previous);
    // A change of target resets the clip: the next command sets its own again.
    _currentClip = SDL_Rect{};
    _composed.emplace(std::move(key), Composed{frame, _frameNumber});
    return frame;
}

SDL_Texture* SdlRenderer::ComposeByHand(const SpriteCache::Sprite& picture,
                                        Engine::TextureId handle, const SDL_Rect& whole,
                                        const std::vector<SDL_Rect>& sources,
                                        const std::vector<SDL_Rect>& targets) {
    const TextureReader reader(handle != 0 ? nullptr : picture.Texture);
    const std::optional<PixelView> view = handle != 0 ? HandlePixels(handle) : reader.View();
    if (!view) {
        return nullptr;
    }
    SDL_Texture* frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, whole.w, whole.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (frame == nullptr || SDL_LockTexture(frame, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(frame);
        return nullptr;
    }
    PixelTarget target;
    target.Pixels = static_cast<uint8_t*>(pixels);
    target.Pitch = pitch;
    target.Width = whole.w;
    target.Height = whole.h;
    for (int y = 0; y < whole.h; ++y) {
        std::memset(target.Pixels + static_cast<ptrdiff_t>(y) * pitch, 0,
                    static_cast<size_t>(whole.w) * 4);
    }
    const SDL_Rect all{0, 0, whole.w, whole.h};
    for (size_t i = 0; i < sources.size(); ++i) {
        BlitPicture(target, all, *view, sources[i], targets[i], SDL_Color{255, 255, 255, 255},
                    BlitMode::Replace);
    }
    SDL_UnlockTexture(frame);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_BLEND);
    return frame;
}

std::optional<PixelView> SdlRenderer::HandlePixels(Engine::TextureId handle) const {
    const auto it = _handles.find(handle);
    if (it == _handles.end()) {
        return std::nullopt;
    }
    const RasterImage& image = it->second.Pixels;
    return PixelView{image.Rgba.data(), image.Width * 4, image.Width, image.Height, true, false};
}

SDL_Surface* SdlRenderer::TargetSurface() const {
    if (_targetSurface != nullptr) {
        return _targetSurface;
    }
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool SdlRenderer::BlitByHand(const Command& c, const SDL_Rect& clip) {
    const TextureReader reader(c.Handle != 0 ? nullptr : c.Picture.Texture);
    const std::optional<PixelView> view = c.Handle != 0 ? HandlePixels(c.Handle) : reader.View();
    return view &&
           BlitViewByHand(
               *view, clip, c.Cropped ? c.Source : SDL_Rect{0, 0, view->Width, view->Height},
               c.Target, SDL_Color{Byte(c.Tint.r), Byte(c.Tint.g), Byte(c.Tint.b), Byte(c.Tint.a)});
}

bool SdlRenderer::BlitViewByHand(const PixelView& view, const SDL_Rect& clip,
                                 const SDL_Rect& source, const SDL_Rect& target, SDL_Color tint) {
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr) {
        return false;
    }
    // What SDL has queued lands first; what comes later is queued after these pixels.
    SDL_RenderFlush(_renderer);
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) {
        return false;
    }
    const std::optional<PixelTarget> to = TargetOf(*surface);
    if (to) {
        BlitPicture(*to, clip, view, source, target, tint, BlitMode::Blend);
    }
    if (lock) {
        SDL_UnlockSurface(surface);
    }
    return to.has_value();
}

bool SdlRenderer::FillByHand(const Command& c, const SDL_Rect& clip) {
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr || SDL_MUSTLOCK(surface)) {
        return false;
    }
    const std::optional<PixelTarget> target = TargetOf(*surface);
    if (!target) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    // The pixels SDL's software renderer fills for a float rectangle.
    const SDL_Rect rect{static_cast<int>(c.Fill.x), static_cast<int>(c.Fill.y),
                        std::max(static_cast<int>(c.Fill.w), 1),
                        std::max(static_cast<int>(c.Fill.h), 1)};
    const SDL_Color color{Byte(c.Tint.r), Byte(c.Tint.g), Byte(c.Tint.b), Byte(c.Tint.a)};
    if (color.a == 255) {
        FillSolid(*target, clip, rect,
                  SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255));
    } else {
        BlendFill(*target, clip, rect, color);
    }
    return true;
}

bool SdlRenderer::FillSolidByHand(const SDL_Rect& area, const Engine::Color& color) {
    SDL_Surface* surface = TargetSurface();
    const std::optional<PixelTarget> target =
        surface != nullptr && !SDL_MUSTLOCK(surface) ? TargetOf(*surface) : std::nullopt;
    if (!target) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    FillSolid(*target, area, area,
              SDL_MapRGBA(surface->format, Byte(color.r), Byte(color.g), Byte(color.b), 255));
    return true;
}

void SdlRenderer::DropUnusedFrames() {
    // A popup growing in makes a new size each frame; what no frame drew for two seconds goes.
    std::erase_if(_composed, [this](auto& entry) {
        if (_frameNumber - entry.second.LastUsed <= 120) {
            return false;
        }
        SDL_DestroyTexture(entry.second.Texture);
        return true;
    });
}

void SdlRenderer::BeginFrame(Engine::Vec2 canvasSize) {
    _sprites->Collect();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _box = Letterbox::Fit(canvasSize, w, h);
    const PixelRect area = _box.CanvasArea();
    // Whole pixels, so the clip and the background agree at the bars' edges.
    _canvasClip = {static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
                   static_cast<int>(std::lround(area.W)), static_cast<int>(std::lround(area.H))};
    _frame.clear();
    _meshRun = 0;
    _source = nullptr;
    _part = 0;
    SDL_Surface* surface = _software ? TargetSurface() : nullptr;
    _handBlits = surface != nullptr && TargetOf(*surface).has_value();
}

void SdlRenderer::Render(const Engine::DrawList& list, Engine::Vec2 canvasSize) {
    BeginFrame(canvasSize);
    _camera = list.Camera;
    for (const Engine::DrawList::Item& item : list.Items()) {
        SDL_Rect clip = _canvasClip;
        if (const std::optional<UI::Rect> canvasClip = list.ClipOf(item)) {
            const PixelRect r = _box.ToScreen(*canvasClip);
            const SDL_Rect px{
                static_cast<int>(std::lround(r.X)), static_cast<int>(std::lround(r.Y)),
                static_cast<int>(std::lround(r.X + r.W)) - static_cast<int>(std::lround(r.X)),
                static_cast<int>(std::lround(r.Y + r.H)) - static_cast<int>(std::lround(r.Y))};
            if (SDL_IntersectRect(&px, &_canvasClip, &clip) == SDL_FALSE) {
                continue;
            }
        }
        if (item.Source != _source) {
            _source = item.Source;
            _part = 0;
        }
        switch (item.What) {
            case Engine::DrawList::Kind::Quad:
                AddQuad(list.QuadAt(item), clip);
                break;
            case Engine::DrawList::Kind::Text:
                AddText(list.TextAt(item), clip);
                break;
            case Engine::DrawList::Kind::Mesh:
                AddMesh(list.MeshAt(item), clip);
                break;
            case Engine::DrawList::Kind::PushClip:
            case Engine::DrawList::Kind::PopClip:
                break;
        }
    }
    EndFrame();
}

void SdlRenderer::SetColor(const Engine::Color& c) {
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

void SdlRenderer::Keep(Command&& c) {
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

SpriteCache::Sprite SdlRenderer::PictureOf(const std::string& sprite, Engine::TextureId handle,
                                           int w, int h, uint32_t& version) {
    version = 0;
    if (handle != 0) {
        const auto it = _handles.find(handle);
        if (it == _handles.end()) {
            return {};
        }
        version = it->second.Version;
        return {it->second.Texture, it->second.Pixels.Width, it->second.Pixels.Height,
                it->second.Opaque};
    }
    if (sprite.empty()) {
        return {};
    }
    // Resolved now, every frame, so the cache sees every use and a change of raster (a sprite
    // settling at its drawn size) counts as a change of the picture.
    return _sprites->Get(sprite, std::max(1, w), std::max(1, h));
}

namespace {

SDL_Rect WholePixels(const PixelRect& r) {
    const int x0 = static_cast<int>(std::lround(r.X));
    const int y0 = static_cast<int>(std::lround(r.Y));
    return {x0, y0, static_cast<int>(std::lround(r.X + r.W)) - x0,
            static_cast<int>(std::lround(r.Y + r.H)) - y0};
}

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

}  // namespace

void SdlRenderer::AddQuad(const Engine::QuadDraw& q, const SDL_Rect& clip) {
    ++_meshRun;
    const Engine::Affine2& m = q.Transform;
    const bool textured = !q.Sprite.empty() || q.TextureHandle != 0;
    const bool sliced = q.Border != Engine::Vec4(0.0f);
    Engine::Vec2 picture = q.Local.Size;
    if (sliced && textured) {
        if (q.TextureHandle != 0) {
            if (const auto it = _handles.find(q.TextureHandle); it != _handles.end()) {
                picture = {static_cast<float>(it->second.Pixels.Width),
                           static_cast<float>(it->second.Pixels.Height)};
            }
        } else {
            picture = SpriteSize(q.Sprite).value_or(q.Local.Size);
        }
    }
    const std::vector<Engine::ImagePiece> pieces = Engine::ExpandQuad(q, picture);
    if (pieces.empty()) {
        return;
    }
    const bool straight = m.IsAxisAligned() && m.X.x > 0.0f && m.Y.y > 0.0f;
    if (!straight || !pieces.front().Polygon.empty()) {
        AddQuadGeometry(q, pieces, clip);
        return;
    }
    auto screenOf = [&](const UI::Rect& local) {
        return _box.ToScreen(Engine::BoundsOf(m, local));
    };
    if (!textured) {
        for (const Engine::ImagePiece& piece : pieces) {
            Command c;
            c.What = Command::Kind::Rect;
            c.Tint = q.Tint;
            c.Clip = clip;
            c.Fill = ToSdl(screenOf(piece.Local));
            c.Bounds = Cover(c.Fill.x, c.Fill.y, c.Fill.x + c.Fill.w, c.Fill.y + c.Fill.h);
            Keep(std::move(c));
        }
        return;
    }
    // Whole pixels: a raster of exactly this size is then copied unscaled.
    const SDL_Rect whole = WholePixels(screenOf(q.Local));
    if (whole.w <= 0 || whole.h <= 0) {
        return;
    }
    // A frame's corners keep their size: its picture is rastered at one unit per canvas unit.
    const int rw = sliced ? static_cast<int>(std::lround(picture.x * m.X.x * _box.Scale)) : whole.w;
    const int rh = sliced ? static_cast<int>(std::lround(picture.y * m.Y.y * _box.Scale)) : whole.h;
    uint32_t version = 0;
    const SpriteCache::Sprite s = PictureOf(q.Sprite, q.TextureHandle, rw, rh, version);
    if (s.Texture == nullptr) {
        return;
    }
    std::vector<SDL_Rect> sources;
    std::vector<SDL_Rect> targets;
    std::vector<bool> cropped;
    for (const Engine::ImagePiece& piece : pieces) {
        const SDL_Rect target = WholePixels(screenOf(piece.Local));
        if (target.w <= 0 || target.h <= 0) {
            continue;
        }
        const UI::Rect& uv = piece.Uv;
        const auto at = [](float f, int size) {
            return static_cast<int>(std::lround(f * static_cast<float>(size)));
        };
        sources.push_back(
            {at(uv.Position.x, s.Width), at(uv.Position.y, s.Height),
             std::max(1, at(uv.Position.x + uv.Size.x, s.Width) - at(uv.Position.x, s.Width)),
             std::max(1, at(uv.Position.y + uv.Size.y, s.Height) - at(uv.Position.y, s.Height))});
        targets.push_back(target);
        cropped.push_back(uv != UI::Rect{{0.0f, 0.0f}, {1.0f, 1.0f}});
    }
    auto keep = [&](const SpriteCache::Sprite& raster, Engine::TextureId handle,
                    const SDL_Rect& source, const SDL_Rect& target, bool cut) {
        Command c;
        c.What = Command::Kind::Image;
        c.Tint = q.Tint;
        c.Clip = clip;
        c.Picture = raster;
        c.Version = version;
        c.Target = target;
        c.Cropped = cut;
        c.Source = source;
        c.Handle = handle;
        c.ByHand = _handBlits && (handle != 0 || TextureReader::Readable(raster.Texture));
        c.Bounds = {c.Target.x - 1, c.Target.y - 1, c.Target.w + 2, c.Target.h + 2};
        Keep(std::move(c));
    };
    if (_software && sliced && targets.size() > 1) {
        std::vector<SDL_Rect> placed = targets;
        for (SDL_Rect& r : placed) {
            r.x -= whole.x;
            r.y -= whole.y;
        }
        if (SDL_Texture* frame =
                ComposedFrame(s, q.TextureHandle, version, whole, sources, placed)) {
            keep({frame, whole.w, whole.h, false}, 0, {0, 0, whole.w, whole.h}, whole, false);
            return;
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        keep(s, q.TextureHandle, sources[i], targets[i], cropped[i]);
    }
}

void SdlRenderer::AddQuadGeometry(const Engine::QuadDraw& q,
                                  const std::vector<Engine::ImagePiece>& pieces,
                                  const SDL_Rect& clip) {
    const Engine::Affine2& m = q.Transform;
    Command c;
    c.What = Command::Kind::Geometry;
    c.Tint = q.Tint;
    c.Clip = clip;
    if (!q.Sprite.empty() || q.TextureHandle != 0) {
        const int w = static_cast<int>(std::lround(glm::length(m.X) * q.Local.Size.x * _box.Scale));
        const int h = static_cast<int>(std::lround(glm::length(m.Y) * q.Local.Size.y * _box.Scale));
        c.Picture = PictureOf(q.Sprite, q.TextureHandle, w, h, c.Version);
        if (c.Picture.Texture == nullptr) {
            return;
        }
    }
    const SDL_Color tint{Byte(q.Tint.r), Byte(q.Tint.g), Byte(q.Tint.b), Byte(q.Tint.a)};
    auto vertex = [&](Engine::Vec2 local, Engine::Vec2 uv) {
        const Engine::Vec2 px = _box.ToScreen(m.Apply(local));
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
        const UI::Rect& r = piece.Local;
        const UI::Rect& uv = piece.Uv;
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

void SdlRenderer::AddText(const Engine::TextDraw& t, const SDL_Rect& clip) {
    ++_meshRun;
    if (t.Runs == nullptr) {
        return;
    }
    const Engine::Affine2& m = t.Transform;
    Command c;
    c.What = Command::Kind::Text;
    c.Tint = t.Tint;
    c.Clip = clip;
    c.Alignment = t.Alignment;
    const bool straight = m.IsAxisAligned() && m.X.x > 0.0f && m.Y.y > 0.0f;
    // Text scales with its element (a popup growing in), at the height's scale.
    const float sx = straight ? m.X.x : glm::length(m.X);
    const float sy = straight ? m.Y.y : glm::length(m.Y);
    c.FontSize = t.FontSize * sy;
    const Engine::Vec2 size = t.Local.Size * Engine::Vec2(sx, sy);
    const Engine::Vec2 centre = m.Apply(t.Local.Center());
    c.Box = _box.ToScreen(UI::Rect{centre - size * 0.5f, size});
    // Only what the box can show is kept, compared with the last frame and laid out.
    c.Runs = _texts->Shown(c.Box, *t.Runs, c.FontSize, _box.Scale);
    if (!straight) {
        const Engine::Vec2 pivot = _box.ToScreen(centre);
        // Screen rows run down, so a turn to the left on the canvas is a negative angle here.
        c.Turn = {-glm::degrees(std::atan2(m.X.y, m.X.x)), {pivot.x, pivot.y}};
    }
    // The laid-out lines, which may run past the box (a long word, more lines than fit).
    const std::optional<PixelRect> drawn =
        _texts->Bounds(c.Box, c.Runs, c.FontSize, c.Alignment, _box.Scale);
    if (!drawn) {
        return;
    }
    float x0 = drawn->X - 2.0f;
    float y0 = drawn->Y - 2.0f;
    float x1 = drawn->X + drawn->W + 2.0f;
    float y1 = drawn->Y + drawn->H + 2.0f;
    if (c.Turn.Degrees != 0.0f) {
        const float a = glm::radians(c.Turn.Degrees);
        const float cs = std::cos(a);
        const float sn = std::sin(a);
        const SDL_FPoint p = c.Turn.Centre;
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
    c.Bounds = Cover(x0, y0, x1, y1);
    Keep(std::move(c));
}

void SdlRenderer::AddMesh(const Engine::MeshDraw& mesh, const SDL_Rect& clip) {
    Command c;
    c.What = Command::Kind::Mesh;
    c.Clip = clip;
    if (!ProjectMesh(mesh, _camera, _box, c.Vertices) || c.Vertices.empty()) {
        return;
    }
    c.Depth = MeshDepth(mesh, _camera, _box);
    c.MeshRun = _meshRun;
    c.TextureName = mesh.Texture;
    c.Handle = mesh.TextureHandle;
    c.Picture = PictureOf(mesh.Texture, mesh.TextureHandle, 512, 512, c.Version);
    // An opaque die needs no blending, which is most of the cost in software.
    c.Opaque = c.Picture.Opaque && mesh.Tint.a >= 1.0f &&
               std::all_of(mesh.Shape->Vertices.begin(), mesh.Shape->Vertices.end(),
                           [](const Engine::MeshVertex& v) { return v.Tint.a >= 1.0f; });
    c.Bounds = CoverOf(c.Vertices);
    Keep(std::move(c));
}

// A scaled copy samples its source relative to the clipped target, so drawing part of one
// can differ by a pixel from drawing all of it: a dirty rectangle that cuts a scaled picture
// grows to hold all of it. Triangles are sampled the same way.
void SdlRenderer::GrowOverScaledPictures(const std::vector<Command>& frame,
                                         std::vector<SDL_Rect>& dirty) {
    bool grown = true;
    while (grown) {
        grown = false;
        for (const Command& c : frame) {
            const bool scaled =
                (c.What == Command::Kind::Image && !c.ByHand &&
                 (c.Cropped || c.Target.w != c.Picture.Width || c.Target.h != c.Picture.Height)) ||
                c.What == Command::Kind::Geometry ||
                (c.What == Command::Kind::Text && c.Turn.Degrees != 0.0f);
            if (!scaled) {
                continue;
            }
            for (SDL_Rect& r : dirty) {
                if (Overlaps(r, c.Bounds) && !Contains(r, c.Bounds)) {
                    r = Union(r, c.Bounds);
                    grown = true;
                }
            }
        }
        if (grown) {
            Merge(dirty);
        }
    }
}

void SdlRenderer::FillBackground(const SDL_Rect& area) {
    if (_handBlits && FillSolidByHand(area, Background)) {
        return;
    }
    SDL_RenderSetClipRect(_renderer, &area);
    _currentClip = area;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SetColor(Background);
    SDL_RenderFillRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ExecuteOne(const Command& c, const SDL_Rect& region) {
    SDL_Rect want{};
    if (c.Bounds.w <= 0 || SDL_IntersectRect(&region, &c.Clip, &want) == SDL_FALSE) {
        return;
    }
    if (!SameRect(want, _currentClip)) {
        SDL_RenderSetClipRect(_renderer, &want);
        _currentClip = want;
    }
    switch (c.What) {
        case Command::Kind::Rect: {
            // Blending costs a multiply per pixel in software; an opaque fill needs none.
            const bool opaque = c.Tint.a >= 1.0f;
            if (_handBlits && FillByHand(c, want)) {
                break;
            }
            SetColor(c.Tint);
            if (opaque) {
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            }
            SDL_RenderFillRectF(_renderer, &c.Fill);
            if (opaque) {
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            }
            break;
        }
        case Command::Kind::Image:
            if (c.ByHand && BlitByHand(c, want)) {
                break;
            }
            SDL_SetTextureColorMod(c.Picture.Texture, Byte(c.Tint.r), Byte(c.Tint.g),
                                   Byte(c.Tint.b));
            SDL_SetTextureAlphaMod(c.Picture.Texture, Byte(c.Tint.a));
            SDL_RenderCopy(_renderer, c.Picture.Texture, c.Cropped ? &c.Source : nullptr,
                           &c.Target);
            break;
        case Command::Kind::Text:
            _texts->Draw(c.Box, c.Runs, c.FontSize, c.Tint, c.Alignment, _box.Scale,
                         c.Turn.Degrees != 0.0f ? &c.Turn : nullptr);
            break;
        case Command::Kind::Geometry:
            if (c.Picture.Texture != nullptr) {
                SDL_SetTextureColorMod(c.Picture.Texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.Picture.Texture, 255);
            }
            SDL_RenderGeometry(_renderer, c.Picture.Texture, c.Vertices.data(),
                               static_cast<int>(c.Vertices.size()), nullptr, 0);
            break;
        case Command::Kind::Mesh:
            if (RasterMesh(c)) {
                break;
            }
            if (c.Picture.Texture != nullptr) {
                SDL_SetTextureColorMod(c.Picture.Texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.Picture.Texture, 255);
                if (c.Opaque) {
                    SDL_SetTextureBlendMode(c.Picture.Texture, SDL_BLENDMODE_NONE);
                }
            }
            SDL_RenderGeometry(_renderer, c.Picture.Texture, c.Vertices.data(),
                               static_cast<int>(c.Vertices.size()), nullptr, 0);
            if (c.Picture.Texture != nullptr && c.Opaque) {
                SDL_SetTextureBlendMode(c.Picture.Texture, SDL_BLENDMODE_BLEND);
            }
            break;
    }
}

bool SdlRenderer::RasterMesh(const Command& c) {
    if (!_software || !c.Picture.Opaque) {
        return false;
    }
    const RasterImage* image = nullptr;
    if (c.Handle != 0) {
        const auto it = _handles.find(c.Handle);
        image = it != _handles.end() ? &it->second.Pixels : nullptr;
    } else if (const auto it = _rasterImages.find(c.TextureName); it != _rasterImages.end()) {
        image = &it->second;
    }
    if (image == nullptr) {
        return false;
    }
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr) {
        return false;
    }
    // What SDL has queued lands first; what comes later is queued after these pixels.
    SDL_RenderFlush(_renderer);
    return RasterTriangles(*surface, _currentClip, c.Vertices, *image);
}

void SdlRenderer::FlushMeshes(std::vector<const Command*>& meshes, const SDL_Rect& region) {
    std::stable_sort(meshes.begin(), meshes.end(),
                     [](const Command* a, const Command* b) { return a->Depth > b->Depth; });
    for (const Command* m : meshes) {
        ExecuteOne(*m, region);
    }
    meshes.clear();
}

void SdlRenderer::Execute(const std::vector<const Command*>& commands, const SDL_Rect& region) {
    std::vector<const Command*> meshes;
    for (const Command* c : commands) {
        if (c->What == Command::Kind::Mesh) {
            if (!meshes.empty() && meshes.back()->MeshRun != c->MeshRun) {
                FlushMeshes(meshes, region);
            }
            meshes.push_back(c);
            continue;
        }
        FlushMeshes(meshes, region);
        ExecuteOne(*c, region);
    }
    FlushMeshes(meshes, region);
}

void SdlRenderer::EndFrame() {
    const int64_t canvasPixels = static_cast<int64_t>(_canvasClip.w) * _canvasClip.h;
    bool full = !_partial || _forceFull || !SameRect(_canvasClip, _previousClip) ||
                !SameColor(Background, _previousBackground);
    std::vector<SDL_Rect> dirty;
    if (!full) {
        // Commands are matched by who drew them, so a row scrolling out of its list (and not
        // drawn at all) or a popup appearing dirties only its own pixels.
        std::unordered_map<CommandKey, size_t, CommandKeyHash> before;
        before.reserve(_previous.size());
        for (size_t j = 0; j < _previous.size(); ++j) {
            before.emplace(_previous[j].Key, j);
        }
        std::vector<bool> matched(_previous.size(), false);
        size_t lastMatched = 0;
        for (Command& c : _frame) {
            const auto it = before.find(c.Key);
            if (it == before.end()) {
                dirty.push_back(c.Bounds);
                continue;
            }
            const size_t j = it->second;
            matched[j] = true;
            // A command drawn now before one it used to follow changes what lies on top.
            const bool reordered = j < lastMatched;
            lastMatched = std::max(lastMatched, j);
            if (reordered || !(c == _previous[j])) {
                dirty.push_back(_previous[j].Bounds);
                dirty.push_back(c.Bounds);
                continue;
            }
            c.Age = _previous[j].Age + 1;
            if (c.Settling()) {
                dirty.push_back(c.Bounds);
            }
        }
        for (size_t j = 0; j < _previous.size(); ++j) {
            if (!matched[j]) {
                dirty.push_back(_previous[j].Bounds);
            }
        }
        std::erase_if(dirty, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
        Merge(dirty);
        GrowOverScaledPictures(_frame, dirty);
        int64_t area = 0;
        for (const SDL_Rect& r : dirty) {
            area += static_cast<int64_t>(r.w) * r.h;
        }
        // Past half the canvas one full pass is cheaper than many clipped ones.
        full = area * 2 > canvasPixels || dirty.size() > 32;
    }

    std::vector<const Command*> all;
    all.reserve(_frame.size());
    for (const Command& c : _frame) {
        all.push_back(&c);
    }
    if (full) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        _currentClip = SDL_Rect{};
        SDL_Surface* surface = _handBlits ? TargetSurface() : nullptr;
        if (surface == nullptr) {
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderClear(_renderer);
        } else if (!SameRect(_canvasClip, SDL_Rect{0, 0, surface->w, surface->h})) {
            // Only the bars need black: the canvas is filled next.
            FillSolidByHand({0, 0, surface->w, surface->h}, Engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
        }
        FillBackground(_canvasClip);
        Execute(all, _canvasClip);
        _lastDrawnPixels = canvasPixels;
    } else {
        _lastDrawnPixels = 0;
        std::vector<const Command*> touched;
        for (const SDL_Rect& r : dirty) {
            SDL_Rect clip{};
            if (SDL_IntersectRect(&r, &_canvasClip, &clip) == SDL_FALSE) {
                continue;
            }
            FillBackground(clip);
            touched.clear();
            for (const Command* c : all) {
                if (Overlaps(c->Bounds, clip)) {
                    touched.push_back(c);
                }
            }
            Execute(touched, clip);
            _lastDrawnPixels += static_cast<int64_t>(clip.w) * clip.h;
        }
    }
    SDL_RenderSetClipRect(_renderer, &_canvasClip);
    _currentClip = _canvasClip;

    _lastChanged = _partial ? _lastDrawnPixels > 0
                            : _forceFull || !SameRect(_canvasClip, _previousClip) ||
                                  !SameColor(Background, _previousBackground) ||
                                  !SameCommands(_frame, _previous);
    _previous.swap(_frame);
    _frame.clear();
    _previousClip = _canvasClip;
    _previousBackground = Background;
    _forceFull = false;
    _texts->EndFrame();
    _sprites->EndFrame();
    _askedBefore.swap(_askedNow);
    _askedNow.clear();
    if (++_frameNumber % 60 == 0) {
        DropUnusedFrames();
    }
}

// Ages the unchanged commands as partial redraw does, so settling texts count as changes.
bool SdlRenderer::SameCommands(std::vector<Command>& frame, const std::vector<Command>& previous) {
    bool same = frame.size() == previous.size();
    for (size_t i = 0; same && i < frame.size(); ++i) {
        if (frame[i] == previous[i]) {
            frame[i].Age = previous[i].Age + 1;
            same = !frame[i].Settling();
        } else {
            same = false;
        }
    }
    return same;
}

bool SdlRenderer::RegisterTexture(const std::string& name, int width, int height,
                                  std::span<const uint8_t> rgba) {
    if (!_sprites->Register(name, width, height, rgba)) {
        return false;
    }
    _rasterImages[name] = RasterImage{width, height, {rgba.begin(), rgba.end()}};
    return true;
}

namespace {

bool AllOpaque(std::span<const uint8_t> rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

Engine::TextureId SdlRenderer::CreateTexture(int32_t width, int32_t height,
                                             std::span<const uint8_t> rgba) {
    const size_t bytes =
        static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
    if (width <= 0 || height <= 0 || (!rgba.empty() && rgba.size() != bytes)) {
        return 0;
    }
    // RGBA bytes in memory order, whatever the machine's byte order.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        Log::Warning(std::string("A texture could not be made: ") + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Handle handle;
    handle.Texture = texture;
    handle.Pixels = {width, height, std::vector<uint8_t>(bytes, 0)};
    std::copy(rgba.begin(), rgba.end(), handle.Pixels.Rgba.begin());
    handle.Opaque = !rgba.empty() && AllOpaque(rgba);
    SDL_UpdateTexture(texture, nullptr, handle.Pixels.Rgba.data(), width * 4);
    const Engine::TextureId id = _nextHandle++;
    _handles.emplace(id, std::move(handle));
    return id;
}

bool SdlRenderer::UpdateTexture(Engine::TextureId texture, const Engine::PixelRegion& region,
                                std::span<const uint8_t> rgba) {
    const auto it = _handles.find(texture);
    if (it == _handles.end() || !Engine::RegionFits(region, it->second.Pixels.Width,
                                                    it->second.Pixels.Height, rgba.size())) {
        return false;
    }
    Handle& h = it->second;
    const SDL_Rect rect{region.X, region.Y, region.Width, region.Height};
    if (SDL_UpdateTexture(h.Texture, &rect, rgba.data(), region.Width * 4) != 0) {
        return false;
    }
    const size_t row = static_cast<size_t>(region.Width) * 4;
    for (int32_t y = 0; y < region.Height; ++y) {
        const size_t at = (static_cast<size_t>(region.Y + y) * static_cast<size_t>(h.Pixels.Width) +
                           static_cast<size_t>(region.X)) *
                          4;
        std::memcpy(h.Pixels.Rgba.data() + at, rgba.data() + static_cast<size_t>(y) * row, row);
    }
    h.Opaque = h.Opaque ? AllOpaque(rgba) : AllOpaque(h.Pixels.Rgba);
    ++h.Version;
    return true;
}

void SdlRenderer::ReleaseTexture(Engine::TextureId texture) {
    const auto it = _handles.find(texture);
    if (it == _handles.end()) {
        return;
    }
    SDL_DestroyTexture(it->second.Texture);
    _handles.erase(it);
}

Engine::Vec2 SdlRenderer::MeasureText(const std::vector<UI::TextRun>& runs, float fontSize,
                                      float wrapWidth) const {
    if (!_texts->HasFont()) {
        return Engine::ApproximateTextSize(runs, fontSize, wrapWidth);
    }
    return _texts->Measure(runs, fontSize, wrapWidth, _box.Scale > 0.0f ? _box.Scale : 1.0f);
}

bool SdlRenderer::AddSprite(const std::string& name, std::span<const uint8_t> svg) {
    if (!_sprites->AddSvg(name, std::string(svg.begin(), svg.end()))) {
        Log::Warning("Sprite '" + name +
                     "' was given bytes that are not a picture; keeping its art");
        return false;
    }
    // Pictures of this name drawn last frame are now other pictures.
    InvalidateAll();
    return true;
}

void SdlRenderer::RemoveSprite(const std::string& name) {
    _sprites->Remove(name);
    InvalidateAll();
}

std::optional<Engine::Vec2> SdlRenderer::SpriteSize(const std::string& sprite) const {
    const auto size = _sprites->NativeSize(sprite);
    if (!size) {
        return std::nullopt;
    }
    return Engine::Vec2(size->first, size->second);
}

}  // namespace Tesk::Sdl
