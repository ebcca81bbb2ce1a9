#pragma once

#include <SDL.h>

#include <functional>

#include "app/ui/Theme.h"
#include "backend-sdl/SdlRenderer.h"

namespace Tesk::Bench {

/// The window's software path at 1080×1920, as the game sets it up: a canvas drawing what
/// changed over the felt into a surface, and its present. `use(canvas, present)` runs with it.
template <typename Use>
void WithSoftwareWindow(Use&& use) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    {
        Sdl::SdlRenderer canvas{*native, YATZY_SOURCE_ASSETS_DIR};
        canvas.SetTargetSurface(surface);
        canvas.SetPartialRedraw(true);
        canvas.Background = App::Theme::Colors::Felt;
        use(canvas, std::function<void()>([native] { SDL_RenderPresent(native); }));
    }
    SDL_DestroyRenderer(native);
    SDL_FreeSurface(surface);
}

}  // namespace Tesk::Bench
