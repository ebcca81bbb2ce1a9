#pragma once

#include <SDL.h>

#include "backend-sdl/DrawCommand.h"
#include "backend-sdl/TextRenderer.h"

namespace Tesk::Sdl {

/// Carries recorded commands out through SDL's own drawing (SDL_Render* calls): fills,
/// copies, triangles, and texts through the text renderer. It owns the renderer's clip and
/// draw state, keeping the clip it last set, so a run of commands under one clip sets it
/// once. Every renderer draws through it; with the software renderer it draws what the
/// software executor leaves to SDL.
class SdlExecutor {
public:
    SdlExecutor(SDL_Renderer& renderer, TextRenderer& texts);

    /// Clips drawing to `clip`, unless it already is.
    void ClipTo(const SDL_Rect& clip);
    /// Clips drawing to `clip` even where it seems to be: the renderer's clip is then known.
    void SetClip(const SDL_Rect& clip);
    /// Lifts the clip, so drawing reaches the whole output.
    void Unclip();
    /// Forgets the clip last set (the render target changed and took its clip along), so the
    /// next command sets its own.
    void ForgetClip() { _clip = SDL_Rect{}; }
    /// The clip last set.
    const SDL_Rect& Clip() const { return _clip; }

    /// Clears the whole output to black.
    void ClearBlack();
    /// Fills `area` with an opaque colour, clipping to it.
    void FillSolid(const SDL_Rect& area, const Engine::Color& color);
    /// Draws one command within the clip already set; `scale` is screen pixels per canvas unit.
    void Draw(const DrawCommand& command, float scale);

private:
    void SetColor(const Engine::Color& color);
    void DrawRect(const DrawCommand& command);
    void DrawTriangles(const DrawCommand& command);

    SDL_Renderer* _renderer;
    TextRenderer* _texts;
    SDL_Rect _clip{};
};

}  // namespace Tesk::Sdl
