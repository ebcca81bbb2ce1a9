#pragma once

#include <SDL.h>

#include <span>

#include "backend-sdl/DrawCommand.h"
#include "backend-sdl/SoftwareBlit.h"
#include "backend-sdl/TextureRegistry.h"

namespace Tesk::Sdl {

/// Carries recorded commands out by hand for the software renderer: pictures, fills and
/// text pieces through our own blits (`SoftwareBlit`) and opaque meshes through our own
/// triangles (`SoftwareRaster`), written straight into the target surface. Each call says
/// whether it drew; what it cannot draw (another renderer, a target of another pixel format,
/// a picture it cannot read) is left to the SDL executor. Before writing it flushes what SDL
/// has queued, so the two keep the commands' order.
class SoftwareExecutor {
public:
    SoftwareExecutor(SDL_Renderer& renderer, const TextureRegistry& textures);

    /// Whether the renderer is SDL's software renderer.
    bool Software() const { return _software; }
    /// The surface a software renderer draws into, when it is not a window's.
    void SetTargetSurface(SDL_Surface* surface) { _targetSurface = surface; }
    /// Decides whether this frame's pictures are drawn by hand (a target we can write).
    void BeginFrame();
    /// Whether this frame's pictures, fills and texts are drawn by hand.
    bool HandBlits() const { return _handBlits; }

    /// Draws a command within `clip` by hand; false, drawing nothing, when it cannot.
    bool Draw(const DrawCommand& command, const SDL_Rect& clip);
    /// Copies `source` of a readable texture onto `target` within `clip`, tinted; false,
    /// drawing nothing, when this frame is not drawn by hand or the texture cannot be read.
    bool BlitTexture(SDL_Texture* texture, const SDL_Rect& clip, const SDL_Rect& source,
                     const SDL_Rect& target, SDL_Color tint);
    /// Copies `source` of a readable texture onto `target` turned by `degrees` clockwise about
    /// `centre` (relative to `target`), as `SDL_RenderCopyExF` would, within `clip`, tinted;
    /// false, drawing nothing, when this frame is not drawn by hand or the texture cannot be read.
    bool BlitTurned(SDL_Texture* texture, const SDL_Rect& clip, const SDL_Rect& source,
                    const SDL_FRect& target, double degrees, SDL_FPoint centre, SDL_Color tint);
    /// Fills `area` with an opaque colour; false when this frame is not drawn by hand.
    bool FillSolid(const SDL_Rect& area, const Engine::Color& color);
    /// Blacks the bars around `canvas` (which is filled next); false when this frame is not
    /// drawn by hand, so the caller clears the output itself.
    bool FillBars(const SDL_Rect& canvas);

private:
    /// The surface the software renderer draws into, if it has one.
    SDL_Surface* TargetSurface() const;
    bool BlitImage(const DrawCommand& command, const SDL_Rect& clip);
    bool BlitView(const PixelView& view, const SDL_Rect& clip, const SDL_Rect& source,
                  const SDL_Rect& target, SDL_Color tint);
    bool FillRect(const DrawCommand& command, const SDL_Rect& clip);
    bool FillSolidArea(const SDL_Rect& area, const Engine::Color& color);
    bool RasterMesh(const DrawCommand& mesh, const SDL_Rect& clip);
    /// Blends textured triangles of a picture with alpha (turned pictures, turned text).
    bool RasterPicture(const PixelView& view, std::span<const SDL_Vertex> vertices,
                       const SDL_Rect& clip);

    SDL_Renderer* _renderer;
    const TextureRegistry* _textures;
    bool _software = false;
    /// This frame's pictures are drawn by hand into the software target.
    bool _handBlits = false;
    SDL_Surface* _targetSurface = nullptr;
};

}  // namespace Tesk::Sdl
