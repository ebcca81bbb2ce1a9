#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tesk::Sdl::Testing {

/// A GL renderer of Mesa's on the CPU (llvmpipe) in a window nobody sees: SDL's offscreen
/// video through EGL. Its back buffer is never presented, so it keeps its pixels as a window's
/// kept frame does.
class OffscreenGl {
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    ~OffscreenGl() {
        if (_native != nullptr) {
            SDL_DestroyRenderer(_native);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
    }

    /// Empty once the renderer `driver` draws a square of `size`; else why not, for the test to
    /// skip on a machine without one.
    std::string Open(const char* driver, int size) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return std::string("no video: ") + SDL_GetError();
        }
        // Left initialised, its GL driver loaded, for the rest of the process: a driver
        // unloaded at the end would leave the leak checker frames it cannot name.
        SDL_GL_LoadLibrary(nullptr);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        _size = size;
        _window = SDL_CreateWindow("gl", 0, 0, size, size, SDL_WINDOW_HIDDEN);
        _native = _window != nullptr ? SDL_CreateRenderer(_window, -1, 0) : nullptr;
        SDL_RendererInfo info{};
        if (_native == nullptr || SDL_GetRendererInfo(_native, &info) != 0 ||
            std::string(info.name) != driver) {
            return std::string("no ") + driver + " renderer: " + SDL_GetError();
        }
        SDL_SetRenderDrawBlendMode(_native, SDL_BLENDMODE_BLEND);
        return {};
    }

    SDL_Renderer& Native() { return *_native; }

    /// Every pixel as ARGB, rows from the top.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> argb(static_cast<size_t>(_size) * static_cast<size_t>(_size));
        if (SDL_RenderReadPixels(_native, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                                 _size * 4) != 0) {
            argb.clear();
        }
        return argb;
    }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _native = nullptr;
    int _size = 0;
};

}  // namespace Tesk::Sdl::Testing
