#include "backend-sdl/SoftwareExecutor.h"

#include <algorithm>
#include <optional>

#include "backend-sdl/SoftwareRaster.h"

namespace Tesk::Sdl {
namespace {

// A mesh smaller than this on screen (pixels across) is filled from 2 x 2 samples: a die of a
// 540-pixel-wide screen steps visibly along its outline, one of 1080 hardly, and sampling
// costs the fill about four times over.
constexpr float kSupersampleBelow = 100.0f;

// The larger side of the vertices' bounds, the same for every clip of the mesh.
float Extent(const std::vector<SDL_Vertex>& vertices) {
    if (vertices.empty()) {
        return 0.0f;
    }
    SDL_FPoint lo = vertices.front().position;
    SDL_FPoint hi = lo;
    for (const SDL_Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return std::max(hi.x - lo.x, hi.y - lo.y);
}

}  // namespace

SoftwareExecutor::SoftwareExecutor(SDL_Renderer& renderer, const TextureRegistry& textures)
    : _renderer(&renderer), _textures(&textures) {
    SDL_RendererInfo info{};
    _software =
        SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SoftwareExecutor::BeginFrame() {
    SDL_Surface* surface = _software ? TargetSurface() : nullptr;
    _handBlits = surface != nullptr && TargetOf(*surface).has_value();
}

SDL_Surface* SoftwareExecutor::TargetSurface() const {
    if (_targetSurface != nullptr) {
        return _targetSurface;
    }
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool SoftwareExecutor::Draw(const DrawCommand& c, const SDL_Rect& clip) {
    switch (c.What) {
        case DrawCommand::Kind::Rect:
            return _handBlits && FillRect(c, clip);
        case DrawCommand::Kind::Image:
            return c.ByHand && BlitImage(c, clip);
        case DrawCommand::Kind::Mesh:
            return RasterMesh(c, clip);
        case DrawCommand::Kind::Geometry: {
            if (!_handBlits || c.Picture.Texture == nullptr) {
                return false;
            }
            const TextureReader reader(c.Handle != 0 ? nullptr : c.Picture.Texture);
            const std::optional<PixelView> view =
                c.Handle != 0 ? _textures->HandlePixels(c.Handle) : reader.View();
            return view && RasterPicture(*view, c.Vertices, clip);
        }
        case DrawCommand::Kind::Text:
            break;
    }
    return false;
}

bool SoftwareExecutor::BlitTurned(SDL_Texture* texture, const SDL_Rect& clip,
                                  const SDL_Rect& source, const SDL_FRect& target, double degrees,
                                  SDL_FPoint centre, SDL_Color tint) {
    if (!_handBlits) {
        return false;
    }
    const TextureReader reader(texture);
    if (!reader.View()) {
        return false;
    }
    const std::vector<SDL_Vertex> quad = TurnedQuad(
        target, degrees, centre, source, reader.View()->Width, reader.View()->Height, tint);
    return RasterPicture(*reader.View(), quad, clip);
}

bool SoftwareExecutor::RasterPicture(const PixelView& view, std::span<const SDL_Vertex> vertices,
                                     const SDL_Rect& clip) {
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    const bool lock = SDL_MUSTLOCK(surface);
    if (lock && SDL_LockSurface(surface) != 0) {
        return false;
    }
    const std::optional<PixelTarget> to = TargetOf(*surface);
    const bool drawn = to && RasterBlendedTriangles(*to, clip, vertices, view);
    if (lock) {
        SDL_UnlockSurface(surface);
    }
    return drawn;
}

bool SoftwareExecutor::BlitTexture(SDL_Texture* texture, const SDL_Rect& clip,
                                   const SDL_Rect& source, const SDL_Rect& target, SDL_Color tint) {
    if (!_handBlits) {
        return false;
    }
    const TextureReader reader(texture);
    return reader.View() && BlitView(*reader.View(), clip, source, target, tint);
}

bool SoftwareExecutor::BlitImage(const DrawCommand& c, const SDL_Rect& clip) {
    const TextureReader reader(c.Handle != 0 ? nullptr : c.Picture.Texture);
    const std::optional<PixelView> view =
        c.Handle != 0 ? _textures->HandlePixels(c.Handle) : reader.View();
    return view &&
           BlitView(*view, clip, c.Cropped ? c.Source : SDL_Rect{0, 0, view->Width, view->Height},
                    c.Target, ColorBytes(c.Tint));
}

bool SoftwareExecutor::BlitView(const PixelView& view, const SDL_Rect& clip, const SDL_Rect& source,
                                const SDL_Rect& target, SDL_Color tint) {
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

bool SoftwareExecutor::FillRect(const DrawCommand& c, const SDL_Rect& clip) {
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
    const SDL_Color color = ColorBytes(c.Tint);
    if (color.a == 255) {
        Sdl::FillSolid(*target, clip, rect,
                       SDL_MapRGBA(surface->format, color.r, color.g, color.b, 255));
    } else {
        BlendFill(*target, clip, rect, color);
    }
    return true;
}

bool SoftwareExecutor::FillSolid(const SDL_Rect& area, const Engine::Color& color) {
    return _handBlits && FillSolidArea(area, color);
}

bool SoftwareExecutor::FillBars(const SDL_Rect& canvas) {
    SDL_Surface* surface = _handBlits ? TargetSurface() : nullptr;
    if (surface == nullptr) {
        return false;
    }
    if (!SameRect(canvas, SDL_Rect{0, 0, surface->w, surface->h})) {
        FillSolidArea({0, 0, surface->w, surface->h}, Engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    }
    return true;
}

bool SoftwareExecutor::FillSolidArea(const SDL_Rect& area, const Engine::Color& color) {
    SDL_Surface* surface = TargetSurface();
    const std::optional<PixelTarget> target =
        surface != nullptr && !SDL_MUSTLOCK(surface) ? TargetOf(*surface) : std::nullopt;
    if (!target) {
        return false;
    }
    SDL_RenderFlush(_renderer);
    const SDL_Color bytes = ColorBytes(color);
    Sdl::FillSolid(*target, area, area,
                   SDL_MapRGBA(surface->format, bytes.r, bytes.g, bytes.b, 255));
    return true;
}

bool SoftwareExecutor::RasterMesh(const DrawCommand& c, const SDL_Rect& clip) {
    if (!_software || !c.Picture.Opaque) {
        return false;
    }
    const RasterImage* image = _textures->RasterOf(c.Handle, c.TextureName);
    if (image == nullptr) {
        return false;
    }
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr) {
        return false;
    }
    // What SDL has queued lands first; what comes later is queued after these pixels.
    SDL_RenderFlush(_renderer);
    return RasterTriangles(*surface, clip, c.Vertices, *image,
                           {.Supersample = Extent(c.Vertices) < kSupersampleBelow});
}

}  // namespace Tesk::Sdl
