#include "backend-sdl/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Sdl {
namespace {

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

struct Pixel32 {
    uint32_t rShift, gShift, bShift, aMask;

    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
        return (r << rShift) | (g << gShift) | (b << bShift) | aMask;
    }
};

void Triangle(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* v,
              const RasterImage& texture, const Pixel32& format) {
    // Edge functions over pixel centres; a clockwise triangle is turned around.
    float x0 = v[0].position.x, y0 = v[0].position.y;
    float x1 = v[1].position.x, y1 = v[1].position.y;
    float x2 = v[2].position.x, y2 = v[2].position.y;
    SDL_FPoint t0 = v[0].tex_coord, t1 = v[1].tex_coord, t2 = v[2].tex_coord;
    float area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (std::fabs(area) < 1e-6f) {
        return;
    }
    if (area < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(t1, t2);
        area = -area;
    }
    const int left = std::max(clip.x, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
    const int right =
        std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
    const int top = std::max(clip.y, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
    const int bottom =
        std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
    if (left > right || top > bottom) {
        return;
    }
    // w_i(x, y) = A_i x + B_i y + C_i, the weight of vertex i (before dividing by the area).
    const float a0 = y1 - y2, b0 = x2 - x1, c0 = x1 * y2 - x2 * y1;
    const float a1 = y2 - y0, b1 = x0 - x2, c1 = x2 * y0 - x0 * y2;
    const float a2 = y0 - y1, b2 = x1 - x0, c2 = x0 * y1 - x1 * y0;
    const float inv = 1.0f / area;
    const float tw = static_cast<float>(texture.Width);
    const float th = static_cast<float>(texture.Height);
    // Texel coordinates are affine in x and y: their steps per pixel are constant.
    const float du = (a0 * t0.x + a1 * t1.x + a2 * t2.x) * inv * tw;
    const float dv = (a0 * t0.y + a1 * t1.y + a2 * t2.y) * inv * th;
    // The tint as tables, so a texel is tinted without a division.
    const SDL_Color tint = v[0].color;
    uint8_t tr[256], tg[256], tb[256];
    for (uint32_t i = 0; i < 256; ++i) {
        tr[i] = static_cast<uint8_t>((i * tint.r + 127u) / 255u);
        tg[i] = static_cast<uint8_t>((i * tint.g + 127u) / 255u);
        tb[i] = static_cast<uint8_t>((i * tint.b + 127u) / 255u);
    }
    const uint8_t* texels = texture.Rgba.data();
    const int maxU = texture.Width - 1;
    const int maxV = texture.Height - 1;
    const float edgeA[3] = {a0, a1, a2};
    const auto fdu = static_cast<int32_t>(du * 65536.0f);
    const auto fdv = static_cast<int32_t>(dv * 65536.0f);
    const auto stride = static_cast<size_t>(texture.Width);

    for (int y = top; y <= bottom; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float px = static_cast<float>(left) + 0.5f;
        const float w[3] = {a0 * px + b0 * py + c0, a1 * px + b1 * py + c1, a2 * px + b2 * py + c2};
        // The row's span inside all three edges, from where each edge function turns positive.
        float from = static_cast<float>(left);
        float to = static_cast<float>(right);
        bool empty = false;
        for (int e = 0; e < 3; ++e) {
            if (edgeA[e] > 0.0f) {
                from = std::max(from, std::ceil(static_cast<float>(left) - w[e] / edgeA[e]));
            } else if (edgeA[e] < 0.0f) {
                to = std::min(to, std::floor(static_cast<float>(left) - w[e] / edgeA[e]));
            } else if (w[e] < 0.0f) {
                empty = true;
            }
        }
        if (empty || from > to) {
            continue;
        }
        const int x0i = static_cast<int>(from);
        const int x1i = static_cast<int>(to);
        const float skip = static_cast<float>(x0i - left);
        const float u = ((w[0] * t0.x + w[1] * t1.x + w[2] * t2.x) * inv * tw) + du * skip;
        const float vv = ((w[0] * t0.y + w[1] * t1.y + w[2] * t2.y) * inv * th) + dv * skip;
        // 16.16 fixed point along the row: no float conversion per pixel.
        int32_t fu = static_cast<int32_t>(std::clamp(u, 0.0f, tw - 0.001f) * 65536.0f);
        int32_t fv = static_cast<int32_t>(std::clamp(vv, 0.0f, th - 0.001f) * 65536.0f);
        const auto* texel32 = reinterpret_cast<const uint8_t*>(texels);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                                static_cast<ptrdiff_t>(y) * target.pitch);
        for (int x = x0i; x <= x1i; ++x) {
            const int tu = std::clamp(fu >> 16, 0, maxU);
            const int tv = std::clamp(fv >> 16, 0, maxV);
            const uint8_t* t =
                texel32 + (static_cast<size_t>(tv) * stride + static_cast<size_t>(tu)) * 4;
            row[x] = format.Pack(tr[t[0]], tg[t[1]], tb[t[2]]);
            fu += fdu;
            fv += fdv;
        }
    }
}

}  // namespace

bool RasterOpaqueTriangles(SDL_Surface& target, const SDL_Rect& clip,
                           std::span<const SDL_Vertex> vertices, const RasterImage& texture) {
    const SDL_PixelFormat* f = target.format;
    if (f->BytesPerPixel != 4 || texture.Width <= 0 || texture.Height <= 0 ||
        texture.Rgba.size() < static_cast<size_t>(texture.Width) * texture.Height * 4 ||
        vertices.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        if (!SameColor(vertices[i].color, vertices[i + 1].color) ||
            !SameColor(vertices[i].color, vertices[i + 2].color) || vertices[i].color.a != 255) {
            return false;
        }
    }
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (SDL_IntersectRect(&clip, &whole, &area) == SDL_FALSE) {
        return true;
    }
    const Pixel32 format{f->Rshift, f->Gshift, f->Bshift, f->Amask};
    const bool lock = SDL_MUSTLOCK(&target);
    if (lock && SDL_LockSurface(&target) != 0) {
        return false;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        Triangle(target, area, &vertices[i], texture, format);
    }
    if (lock) {
        SDL_UnlockSurface(&target);
    }
    return true;
}

}  // namespace Tesk::Sdl
