#include "backend-sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Joins overlapping rectangles until none overlap, so no pixel is drawn twice.
void Merge(std::vector<SDL_Rect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (Overlaps(rects[i], rects[j])) {
                    rects[i] = Union(rects[i], rects[j]);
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

/// One recorded draw call, resolved to what it puts on screen and the pixels it may touch.
struct SdlRenderer::Command {
    enum class Kind : uint8_t { Rect, Image, Text, Mesh };

    Kind What = Kind::Rect;
    SDL_Rect Bounds{};
    Engine::Color Tint{};
    SDL_FRect Fill{};
    SpriteCache::Sprite Picture{};
    SDL_Rect Source{};
    SDL_Rect Target{};
    bool Cropped = false;
    PixelRect Box{};
    std::vector<UI::TextRun> Runs;
    float FontSize = 0.0f;
    UI::TextAlignment Alignment = UI::TextAlignment::Left;
    std::vector<SDL_Vertex> Vertices;
    std::string TextureName;
    float Depth = 0.0f;
    bool Opaque = false;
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

    bool operator==(const Command& o) const {
        if (What != o.What || !SameRect(Bounds, o.Bounds) || !SameColor(Tint, o.Tint)) {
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
                       Box.X == o.Box.X && Box.Y == o.Box.Y && Box.W == o.Box.W && Box.H == o.Box.H;
            case Kind::Mesh:
                return Picture.Texture == o.Picture.Texture && Depth == o.Depth &&
                       MeshRun == o.MeshRun && Vertices.size() == o.Vertices.size() &&
                       std::memcmp(Vertices.data(), o.Vertices.data(),
                                   Vertices.size() * sizeof(SDL_Vertex)) == 0;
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
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame(Engine::Vec2 canvasSize) {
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
}

void SdlRenderer::SetColor(const Engine::Color& c) {
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

void SdlRenderer::DrawRect(const UI::Rect& rect, const Engine::Color& color) {
    Command c;
    c.What = Command::Kind::Rect;
    c.Tint = color;
    c.Fill = ToSdl(_box.ToScreen(rect));
    c.Bounds = Cover(c.Fill.x, c.Fill.y, c.Fill.x + c.Fill.w, c.Fill.y + c.Fill.h);
    ++_meshRun;
    _frame.push_back(std::move(c));
}

void SdlRenderer::DrawImage(const UI::Rect& rect, const std::string& sprite,
                            const Engine::Color& color, float fill) {
    ++_meshRun;
    const float share = std::clamp(fill, 0.0f, 1.0f);
    if (share <= 0.0f) {
        return;
    }
    // Whole pixels: a raster of exactly this size is then copied unscaled.
    const PixelRect r = _box.ToScreen(rect);
    const int x0 = static_cast<int>(std::lround(r.X));
    const int y0 = static_cast<int>(std::lround(r.Y));
    const int w = static_cast<int>(std::lround(r.X + r.W)) - x0;
    const int h = static_cast<int>(std::lround(r.Y + r.H)) - y0;
    if (w <= 0 || h <= 0) {
        return;
    }
    // Resolved now, every frame, so the cache sees every use and a change of raster (a sprite
    // settling at its drawn size) counts as a change of the picture.
    const SpriteCache::Sprite s = _sprites->Get(sprite, w, h);
    if (s.Texture == nullptr) {
        return;
    }
    Command c;
    c.What = Command::Kind::Image;
    c.Tint = color;
    c.Picture = s;
    // A horizontal fill shows the left share of the picture, unstretched.
    c.Cropped = share < 1.0f;
    c.Source = {0, 0,
                std::max(1, static_cast<int>(std::lround(static_cast<float>(s.Width) * share))),
                s.Height};
    c.Target = {x0, y0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * share))),
                h};
    c.Bounds = {c.Target.x - 1, c.Target.y - 1, c.Target.w + 2, c.Target.h + 2};
    _frame.push_back(std::move(c));
}

void SdlRenderer::DrawText(const UI::Rect& rect, const std::vector<UI::TextRun>& runs,
                           float fontSize, const Engine::Color& color,
                           UI::TextAlignment alignment) {
    ++_meshRun;
    Command c;
    c.What = Command::Kind::Text;
    c.Tint = color;
    c.Box = _box.ToScreen(rect);
    c.Runs = runs;
    c.FontSize = fontSize;
    c.Alignment = alignment;
    // The laid-out lines, which may run past the box (a long word, more lines than fit).
    const std::optional<PixelRect> drawn =
        _texts->Bounds(c.Box, runs, fontSize, alignment, _box.Scale);
    if (!drawn) {
        return;
    }
    c.Bounds = Cover(drawn->X - 2.0f, drawn->Y - 2.0f, drawn->X + drawn->W + 2.0f,
                     drawn->Y + drawn->H + 2.0f);
    _frame.push_back(std::move(c));
}

void SdlRenderer::DrawMesh(const Engine::MeshDraw& mesh) {
    Command c;
    c.What = Command::Kind::Mesh;
    if (!ProjectMesh(mesh, _camera, _box, c.Vertices) || c.Vertices.empty()) {
        return;
    }
    c.Depth = MeshDepth(mesh, _camera, _box);
    c.MeshRun = _meshRun;
    if (!mesh.Texture.empty()) {
        c.Picture = _sprites->Get(mesh.Texture, 512, 512);
        c.TextureName = mesh.Texture;
    }
    // An opaque die needs no blending, which is most of the cost in software.
    c.Opaque = c.Picture.Opaque &&
               std::all_of(mesh.Vertices.begin(), mesh.Vertices.end(),
                           [](const Engine::MeshVertex& v) { return v.Tint.a >= 1.0f; });
    float x0 = c.Vertices[0].position.x;
    float y0 = c.Vertices[0].position.y;
    float x1 = x0;
    float y1 = y0;
    for (const SDL_Vertex& v : c.Vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    c.Bounds = Cover(x0, y0, x1, y1);
    _frame.push_back(std::move(c));
}

// A scaled copy samples its source relative to the clipped target, so drawing part of one
// can differ by a pixel from drawing all of it: a dirty rectangle that cuts a scaled picture
// grows to hold all of it.
void SdlRenderer::GrowOverScaledPictures(const std::vector<Command>& frame,
                                         std::vector<SDL_Rect>& dirty) {
    bool grown = true;
    while (grown) {
        grown = false;
        for (const Command& c : frame) {
            const bool scaled =
                c.What == Command::Kind::Image &&
                (c.Cropped || c.Target.w != c.Picture.Width || c.Target.h != c.Picture.Height);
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
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SetColor(Background);
    SDL_RenderFillRect(_renderer, &area);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ExecuteOne(const Command& c) {
    switch (c.What) {
        case Command::Kind::Rect: {
            SetColor(c.Tint);
            // Blending costs a multiply per pixel in software; an opaque fill needs none.
            const bool opaque = c.Tint.a >= 1.0f;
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
            SDL_SetTextureColorMod(c.Picture.Texture, Byte(c.Tint.r), Byte(c.Tint.g),
                                   Byte(c.Tint.b));
            SDL_SetTextureAlphaMod(c.Picture.Texture, Byte(c.Tint.a));
            SDL_RenderCopy(_renderer, c.Picture.Texture, c.Cropped ? &c.Source : nullptr,
                           &c.Target);
            break;
        case Command::Kind::Text:
            _texts->Draw(c.Box, c.Runs, c.FontSize, c.Tint, c.Alignment, _box.Scale);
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
    if (!_software || !c.Opaque) {
        return false;
    }
    const auto image = _rasterImages.find(c.TextureName);
    if (image == _rasterImages.end()) {
        return false;
    }
    SDL_Surface* surface = _targetSurface;
    if (surface == nullptr) {
        if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
            surface = SDL_GetWindowSurface(window);
        }
    }
    if (surface == nullptr) {
        return false;
    }
    // What SDL has queued lands first; what comes later is queued after these pixels.
    SDL_RenderFlush(_renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(_renderer, &clip);
    if (clip.w <= 0 || clip.h <= 0) {
        clip = _canvasClip;
    }
    return RasterOpaqueTriangles(*surface, clip, c.Vertices, image->second);
}

void SdlRenderer::FlushMeshes(std::vector<const Command*>& meshes) {
    std::stable_sort(meshes.begin(), meshes.end(),
                     [](const Command* a, const Command* b) { return a->Depth > b->Depth; });
    for (const Command* m : meshes) {
        ExecuteOne(*m);
    }
    meshes.clear();
}

void SdlRenderer::Execute(const std::vector<const Command*>& commands) {
    std::vector<const Command*> meshes;
    for (const Command* c : commands) {
        if (c->What == Command::Kind::Mesh) {
            if (!meshes.empty() && meshes.back()->MeshRun != c->MeshRun) {
                FlushMeshes(meshes);
            }
            meshes.push_back(c);
            continue;
        }
        FlushMeshes(meshes);
        ExecuteOne(*c);
    }
    FlushMeshes(meshes);
}

void SdlRenderer::EndFrame() {
    if (_overlay) {
        _overlay(*this);
    }
    const int64_t canvasPixels = static_cast<int64_t>(_canvasClip.w) * _canvasClip.h;
    bool full = !_partial || _forceFull || _frame.size() != _previous.size() ||
                !SameRect(_canvasClip, _previousClip) ||
                !SameColor(Background, _previousBackground);
    std::vector<SDL_Rect> dirty;
    if (!full) {
        for (size_t i = 0; i < _frame.size(); ++i) {
            if (!(_frame[i] == _previous[i])) {
                dirty.push_back(_previous[i].Bounds);
                dirty.push_back(_frame[i].Bounds);
                continue;
            }
            _frame[i].Age = _previous[i].Age + 1;
            if (_frame[i].Settling()) {
                dirty.push_back(_frame[i].Bounds);
            }
        }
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
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        SDL_RenderSetClipRect(_renderer, &_canvasClip);
        FillBackground(_canvasClip);
        Execute(all);
        _lastDrawnPixels = canvasPixels;
    } else {
        _lastDrawnPixels = 0;
        std::vector<const Command*> touched;
        for (const SDL_Rect& r : dirty) {
            SDL_Rect clip{};
            if (SDL_IntersectRect(&r, &_canvasClip, &clip) == SDL_FALSE) {
                continue;
            }
            SDL_RenderSetClipRect(_renderer, &clip);
            FillBackground(clip);
            touched.clear();
            for (const Command* c : all) {
                if (Overlaps(c->Bounds, clip)) {
                    touched.push_back(c);
                }
            }
            Execute(touched);
            _lastDrawnPixels += static_cast<int64_t>(clip.w) * clip.h;
        }
        SDL_RenderSetClipRect(_renderer, &_canvasClip);
    }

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

}  // namespace Tesk::Sdl
