#include "backend-sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Sdl {
namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_FRect ToSdl(const PixelRect& r) {
    return {r.X, r.Y, r.W, r.H};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer& renderer, const std::filesystem::path& assetsDir)
    : _renderer(&renderer),
      _sprites(std::make_unique<SpriteCache>(renderer, assetsDir / "art")),
      _texts(std::make_unique<TextRenderer>(renderer, *_sprites)) {}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::BeginFrame(Engine::Vec2 canvasSize) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    _box = Letterbox::Fit(canvasSize, w, h);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    const PixelRect area = _box.CanvasArea();
    // Whole pixels, so the clip and the background agree at the bars' edges.
    const SDL_Rect clip{
        static_cast<int>(std::lround(area.X)), static_cast<int>(std::lround(area.Y)),
        static_cast<int>(std::lround(area.W)), static_cast<int>(std::lround(area.H))};
    SDL_RenderSetClipRect(_renderer, &clip);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SetColor(Background);
    SDL_RenderFillRect(_renderer, &clip);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetColor(const Engine::Color& c) {
    SDL_SetRenderDrawColor(_renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

void SdlRenderer::DrawRect(const UI::Rect& rect, const Engine::Color& color) {
    FlushMeshes();
    SetColor(color);
    const SDL_FRect r = ToSdl(_box.ToScreen(rect));
    // Blending costs a multiply per pixel in software; an opaque fill needs none.
    const bool opaque = color.a >= 1.0f;
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    }
    SDL_RenderFillRectF(_renderer, &r);
    if (opaque) {
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

void SdlRenderer::DrawImage(const UI::Rect& rect, const std::string& sprite,
                            const Engine::Color& color, float fill) {
    FlushMeshes();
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
    const SpriteCache::Sprite s = _sprites->Get(sprite, w, h);
    if (s.Texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(s.Texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(s.Texture, Byte(color.a));
    // A horizontal fill shows the left share of the picture, unstretched.
    const SDL_Rect src{
        0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(s.Width) * share))),
        s.Height};
    const SDL_Rect dst{
        x0, y0, std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * share))), h};
    SDL_RenderCopy(_renderer, s.Texture, share < 1.0f ? &src : nullptr, &dst);
}

void SdlRenderer::DrawText(const UI::Rect& rect, const std::vector<UI::TextRun>& runs,
                           float fontSize, const Engine::Color& color,
                           UI::TextAlignment alignment) {
    FlushMeshes();
    _texts->Draw(_box.ToScreen(rect), runs, fontSize, color, alignment, _box.Scale);
}

void SdlRenderer::DrawMesh(const Engine::MeshDraw& mesh) {
    _meshes.push_back(mesh);
}

void SdlRenderer::FlushMeshes() {
    if (_meshes.empty()) {
        return;
    }
    std::vector<std::pair<float, size_t>> order;
    order.reserve(_meshes.size());
    for (size_t i = 0; i < _meshes.size(); ++i) {
        order.emplace_back(MeshDepth(_meshes[i], _camera, _box), i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, index] : order) {
        const Engine::MeshDraw& mesh = _meshes[index];
        _vertices.clear();
        if (!ProjectMesh(mesh, _camera, _box, _vertices)) {
            continue;
        }
        SpriteCache::Sprite sprite;
        if (!mesh.Texture.empty()) {
            sprite = _sprites->Get(mesh.Texture, 512, 512);
            SDL_SetTextureColorMod(sprite.Texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(sprite.Texture, 255);
        }
        // An opaque die needs no blending, which is most of the cost in software.
        const bool opaque = sprite.Opaque && std::all_of(mesh.Vertices.begin(), mesh.Vertices.end(),
                                                         [](const Engine::MeshVertex& v) {
                                                             return v.Tint.a >= 1.0f;
                                                         });
        if (opaque) {
            SDL_SetTextureBlendMode(sprite.Texture, SDL_BLENDMODE_NONE);
        }
        SDL_RenderGeometry(_renderer, sprite.Texture, _vertices.data(),
                           static_cast<int>(_vertices.size()), nullptr, 0);
        if (opaque) {
            SDL_SetTextureBlendMode(sprite.Texture, SDL_BLENDMODE_BLEND);
        }
    }
    _meshes.clear();
}

void SdlRenderer::EndFrame() {
    if (_overlay) {
        _overlay(*this);
    }
    FlushMeshes();
    _texts->EndFrame();
    _sprites->EndFrame();
}

bool SdlRenderer::RegisterTexture(const std::string& name, int width, int height,
                                  std::span<const uint8_t> rgba) {
    return _sprites->Register(name, width, height, rgba);
}

}  // namespace Tesk::Sdl
