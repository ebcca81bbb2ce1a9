#include "backend-sdl/SoftwareRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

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

// Exact x / 255 for x up to 255 * 255 without a division.
constexpr uint32_t Div255(uint32_t x) {
    return (x + 1u + (x >> 8)) >> 8;
}

// A triangle ready to fill: edge functions over pixel centres, its pixel bounds inside the
// clip, and the steps of its texel coordinates per pixel (they are affine in x and y).
struct Setup {
    // w_i(x, y) = a_i x + b_i y + c_i, the weight of vertex i (before dividing by the area).
    float a[3], b[3], c[3];
    SDL_FPoint t[3];
    float inv;
    int left, right, top, bottom;
    float du, dv;
};

std::optional<Setup> SetUp(const SDL_Vertex* v, const SDL_Rect& clip, int width, int height) {
    float x0 = v[0].position.x, y0 = v[0].position.y;
    float x1 = v[1].position.x, y1 = v[1].position.y;
    float x2 = v[2].position.x, y2 = v[2].position.y;
    SDL_FPoint t0 = v[0].tex_coord, t1 = v[1].tex_coord, t2 = v[2].tex_coord;
    float area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (std::fabs(area) < 1e-6f) {
        return std::nullopt;
    }
    // A clockwise triangle is turned around.
    if (area < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(t1, t2);
        area = -area;
    }
    Setup s{};
    s.left = std::max(clip.x, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
    s.right = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
    s.top = std::max(clip.y, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
    s.bottom = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
    if (s.left > s.right || s.top > s.bottom) {
        return std::nullopt;
    }
    s.a[0] = y1 - y2, s.b[0] = x2 - x1, s.c[0] = x1 * y2 - x2 * y1;
    s.a[1] = y2 - y0, s.b[1] = x0 - x2, s.c[1] = x2 * y0 - x0 * y2;
    s.a[2] = y0 - y1, s.b[2] = x1 - x0, s.c[2] = x0 * y1 - x1 * y0;
    s.t[0] = t0, s.t[1] = t1, s.t[2] = t2;
    s.inv = 1.0f / area;
    const float tw = static_cast<float>(width);
    const float th = static_cast<float>(height);
    s.du = (s.a[0] * t0.x + s.a[1] * t1.x + s.a[2] * t2.x) * s.inv * tw;
    s.dv = (s.a[0] * t0.y + s.a[1] * t1.y + s.a[2] * t2.y) * s.inv * th;
    return s;
}

// The tint as tables, so a texel is tinted without a division; a faded triangle's tables
// hold the tinted colour already weighed by its alpha (SDL's premultiplied blend).
struct TintTables {
    uint8_t r[256], g[256], b[256];
    uint32_t alpha = 255;

    explicit TintTables(const SDL_Color& tint) : alpha(tint.a) {
        for (uint32_t i = 0; i < 256; ++i) {
            r[i] = Weigh((i * tint.r + 127u) / 255u);
            g[i] = Weigh((i * tint.g + 127u) / 255u);
            b[i] = Weigh((i * tint.b + 127u) / 255u);
        }
    }
    uint8_t Weigh(uint32_t c) const {
        return static_cast<uint8_t>(alpha == 255 ? c : Div255(c * alpha));
    }
};

// Row y's span inside all three edges, from where each edge function turns positive, with the
// edge functions at the row's left end; false when the row misses the triangle. With `once`, a
// pixel centre exactly on a right-hand edge is left to the triangle on its other side, so two
// triangles sharing an edge blend each of its pixels once.
bool RowSpan(const Setup& s, int y, float (&w)[3], int& from, int& to, bool once = false) {
    const float py = static_cast<float>(y) + 0.5f;
    const float px = static_cast<float>(s.left) + 0.5f;
    float first = static_cast<float>(s.left);
    float last = static_cast<float>(s.right);
    for (int e = 0; e < 3; ++e) {
        w[e] = s.a[e] * px + s.b[e] * py + s.c[e];
        if (s.a[e] > 0.0f) {
            first = std::max(first, std::ceil(static_cast<float>(s.left) - w[e] / s.a[e]));
        } else if (s.a[e] < 0.0f) {
            const float edge = static_cast<float>(s.left) - w[e] / s.a[e];
            last = std::min(last, once ? std::ceil(edge) - 1.0f : std::floor(edge));
        } else if (w[e] < 0.0f) {
            return false;
        }
    }
    if (first > last) {
        return false;
    }
    from = static_cast<int>(first);
    to = static_cast<int>(last);
    return true;
}

// Fills pixels from..to of row y, nearest texel, 16.16 fixed point along the row: no float
// conversion per pixel.
void FillRow(SDL_Surface& target, const Setup& s, int y, const float (&w)[3], int from, int to,
             const RasterImage& texture, const TintTables& tint, const Pixel32& format) {
    const float tw = static_cast<float>(texture.Width);
    const float th = static_cast<float>(texture.Height);
    const float skip = static_cast<float>(from - s.left);
    const float u =
        ((w[0] * s.t[0].x + w[1] * s.t[1].x + w[2] * s.t[2].x) * s.inv * tw) + s.du * skip;
    const float v =
        ((w[0] * s.t[0].y + w[1] * s.t[1].y + w[2] * s.t[2].y) * s.inv * th) + s.dv * skip;
    // 64 bits and steps of at most a texture a pixel: a sliver seen edge-on has huge steps,
    // and the texel is clamped anyway.
    int64_t fu = static_cast<int64_t>(std::clamp(u, 0.0f, tw - 0.001f) * 65536.0f);
    int64_t fv = static_cast<int64_t>(std::clamp(v, 0.0f, th - 0.001f) * 65536.0f);
    const auto fdu = static_cast<int64_t>(std::clamp(s.du, -tw, tw) * 65536.0f);
    const auto fdv = static_cast<int64_t>(std::clamp(s.dv, -th, th) * 65536.0f);
    const int maxU = texture.Width - 1;
    const int maxV = texture.Height - 1;
    const auto stride = static_cast<size_t>(texture.Width);
    const uint8_t* texels = texture.Rgba.data();
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target.pixels) +
                                            static_cast<ptrdiff_t>(y) * target.pitch);
    for (int x = from; x <= to; ++x) {
        const auto tu = static_cast<int>(std::clamp<int64_t>(fu >> 16, 0, maxU));
        const auto tv = static_cast<int>(std::clamp<int64_t>(fv >> 16, 0, maxV));
        const uint8_t* t =
            texels + (static_cast<size_t>(tv) * stride + static_cast<size_t>(tu)) * 4;
        if (tint.alpha == 255) {
            row[x] = format.Pack(tint.r[t[0]], tint.g[t[1]], tint.b[t[2]]);
        } else {
            const uint32_t d = row[x];
            const uint32_t keep = 255u - tint.alpha;
            row[x] = format.Pack(tint.r[t[0]] + Div255(keep * ((d >> format.rShift) & 255u)),
                                 tint.g[t[1]] + Div255(keep * ((d >> format.gShift) & 255u)),
                                 tint.b[t[2]] + Div255(keep * ((d >> format.bShift) & 255u)));
        }
        fu += fdu;
        fv += fdv;
    }
}

void Triangle(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* v,
              const RasterImage& texture, const Pixel32& format) {
    const std::optional<Setup> setup = SetUp(v, clip, texture.Width, texture.Height);
    if (!setup) {
        return;
    }
    const TintTables tint(v[0].color);
    for (int y = setup->top; y <= setup->bottom; ++y) {
        float w[3];
        int from = 0;
        int to = 0;
        if (RowSpan(*setup, y, w, from, to)) {
            FillRow(target, *setup, y, w, from, to, texture, tint, format);
        }
    }
}

// The longest run of a row filled at once: the block the target is filled in is this wide.
constexpr int kChunk = 64;

// Fills pixels from..to of row y (at most `kChunk` of them) with the nearest texels of a
// picture, stepping in 16.16 fixed point along the row, blended by the picture's blit.
void BlendRow(const PixelTarget& target, const Setup& s, int y, const float (&w)[3], int from,
              int to, const PixelView& texture, const SDL_Color& tint) {
    const float tw = static_cast<float>(texture.Width);
    const float th = static_cast<float>(texture.Height);
    const float skip = static_cast<float>(from - s.left);
    const float u =
        ((w[0] * s.t[0].x + w[1] * s.t[1].x + w[2] * s.t[2].x) * s.inv * tw) + s.du * skip;
    const float v =
        ((w[0] * s.t[0].y + w[1] * s.t[1].y + w[2] * s.t[2].y) * s.inv * th) + s.dv * skip;
    int64_t fu = static_cast<int64_t>(std::clamp(u, 0.0f, tw - 0.001f) * 65536.0f);
    int64_t fv = static_cast<int64_t>(std::clamp(v, 0.0f, th - 0.001f) * 65536.0f);
    const auto fdu = static_cast<int64_t>(std::clamp(s.du, -tw, tw) * 65536.0f);
    const auto fdv = static_cast<int64_t>(std::clamp(s.dv, -th, th) * 65536.0f);
    const int64_t maxU = texture.Width - 1;
    const int64_t maxV = texture.Height - 1;
    const uint8_t* texels = texture.Pixels;
    const ptrdiff_t pitch = texture.Pitch;
    std::array<uint32_t, kChunk> line;
    const int count = to - from + 1;
    const auto fetch = [&](int64_t tu, int64_t tv) {
        uint32_t word = 0;
        std::memcpy(&word, texels + tv * pitch + tu * 4, 4);
        if (texture.RgbaBytes) {
            // R, G, B, A in memory to an ARGB word.
            word = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
        }
        return word;
    };
    const int64_t lastU = fu + fdu * (count - 1);
    const int64_t lastV = fv + fdv * (count - 1);
    const auto within = [](int64_t f, int64_t max) { return f >= 0 && (f >> 16) <= max; };
    if (within(lastU, maxU) && within(lastV, maxV)) {
        // Both ends on the picture, so is every texel between them: no clamping per pixel.
        for (int i = 0; i < count; ++i) {
            line[static_cast<size_t>(i)] = fetch(fu >> 16, fv >> 16);
            fu += fdu;
            fv += fdv;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            line[static_cast<size_t>(i)] = fetch(std::clamp<int64_t>(fu >> 16, 0, maxU),
                                                 std::clamp<int64_t>(fv >> 16, 0, maxV));
            fu += fdu;
            fv += fdv;
        }
    }
    auto* row =
        reinterpret_cast<uint32_t*>(target.Pixels + static_cast<ptrdiff_t>(y) * target.Pitch);
    BlendSpan(row + from, line.data(), count, tint);
}

}  // namespace

bool RasterBlendedTriangles(const PixelTarget& target, const SDL_Rect& clip,
                            std::span<const SDL_Vertex> vertices, const PixelView& texture) {
    if (texture.Pixels == nullptr || texture.Width <= 0 || texture.Height <= 0 ||
        vertices.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        if (!SameColor(vertices[i].color, vertices[i + 1].color) ||
            !SameColor(vertices[i].color, vertices[i + 2].color)) {
            return false;
        }
    }
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, target.Width, target.Height};
    if (SDL_IntersectRect(&clip, &whole, &area) == SDL_FALSE) {
        return true;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        const std::optional<Setup> setup = SetUp(&vertices[i], area, texture.Width, texture.Height);
        if (!setup) {
            continue;
        }
        // A turned picture is read across its rows: the target is filled in blocks of
        // kBand rows by kChunk pixels, whose texels stay in the cache while the block is
        // filled, instead of streaming the whole picture through it row by row.
        constexpr int kBand = 16;
        struct Span {
            float w[3];
            int from, to;
            bool inside;
        };
        std::array<Span, kBand> spans{};
        for (int top = setup->top; top <= setup->bottom; top += kBand) {
            const int rows = std::min(kBand, setup->bottom - top + 1);
            int left = setup->right + 1;
            int right = setup->left - 1;
            for (int k = 0; k < rows; ++k) {
                Span& span = spans[static_cast<size_t>(k)];
                span.inside = RowSpan(*setup, top + k, span.w, span.from, span.to, true);
                if (span.inside) {
                    left = std::min(left, span.from);
                    right = std::max(right, span.to);
                }
            }
            for (int chunk = left; chunk <= right; chunk += kChunk) {
                const int last = std::min(right, chunk + kChunk - 1);
                for (int k = 0; k < rows; ++k) {
                    const Span& span = spans[static_cast<size_t>(k)];
                    const int from = std::max(span.from, chunk);
                    const int to = std::min(span.to, last);
                    if (span.inside && from <= to) {
                        BlendRow(target, *setup, top + k, span.w, from, to, texture,
                                 vertices[i].color);
                    }
                }
            }
        }
    }
    return true;
}

std::vector<SDL_Vertex> TurnedQuad(const SDL_FRect& to, double degrees, SDL_FPoint centre,
                                   const SDL_Rect& source, int width, int height, SDL_Color tint) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const auto cs = static_cast<float>(std::cos(a));
    const auto sn = static_cast<float>(std::sin(a));
    const float cx = to.x + centre.x;
    const float cy = to.y + centre.y;
    // Screen rows run down, so this turn is clockwise as seen.
    auto place = [&](float x, float y, float u, float v) {
        const float dx = x - cx;
        const float dy = y - cy;
        return SDL_Vertex{{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs}, tint, {u, v}};
    };
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float u0 = static_cast<float>(source.x) / w;
    const float u1 = static_cast<float>(source.x + source.w) / w;
    const float v0 = static_cast<float>(source.y) / h;
    const float v1 = static_cast<float>(source.y + source.h) / h;
    const SDL_Vertex tl = place(to.x, to.y, u0, v0);
    const SDL_Vertex tr = place(to.x + to.w, to.y, u1, v0);
    const SDL_Vertex br = place(to.x + to.w, to.y + to.h, u1, v1);
    const SDL_Vertex bl = place(to.x, to.y + to.h, u0, v1);
    return {tl, tr, br, tl, br, bl};
}

bool RasterTriangles(SDL_Surface& target, const SDL_Rect& clip,
                     std::span<const SDL_Vertex> vertices, const RasterImage& texture) {
    const SDL_PixelFormat* f = target.format;
    if (f->BytesPerPixel != 4 || texture.Width <= 0 || texture.Height <= 0 ||
        texture.Rgba.size() < static_cast<size_t>(texture.Width) * texture.Height * 4 ||
        vertices.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        if (!SameColor(vertices[i].color, vertices[i + 1].color) ||
            !SameColor(vertices[i].color, vertices[i + 2].color)) {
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
