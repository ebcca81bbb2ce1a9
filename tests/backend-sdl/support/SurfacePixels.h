#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Tesk::Sdl::Testing {

/// The colour of pixel (x, row) of a 32-bit surface, rows from the top.
inline std::array<int, 3> PixelAt(const SDL_Surface& surface, int x, int row) {
    const auto* bytes =
        static_cast<const uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(row) * surface.pitch;
    uint32_t pixel = 0;
    std::memcpy(&pixel, bytes + static_cast<ptrdiff_t>(x) * 4, 4);
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    SDL_GetRGB(pixel, surface.format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace Tesk::Sdl::Testing
