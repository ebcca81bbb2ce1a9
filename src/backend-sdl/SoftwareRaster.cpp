#include "backend-sdl/SoftwareRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tesk::Sdl {
namespace {

struct Pixel32 {
    uint32_t rShift, gShift, bShift, aMask;

    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) const {
        return (r << rShift) | (g << gShift) | (b << bShift) | aMask;
    }
    /// ARGB8888 or RGB888 words: the byte order the vector loops write.
    bool Standard() const { return rShift == 16 && gShift == 8 && bShift == 0; }
};

// Exact x / 255 for x up to 255 * 255 without a division.
constexpr uint32_t Div255(uint32_t x) {
    return (x + 1u + (x >> 8)) >> 8;
}

// Where the filler writes: raster pixel (x, y) is the word at (x - OriginX, y - OriginY) of
// the rows. A supersampled mesh is filled on a grid twice as fine, into a scratch raster of
// its own bounds.
struct Canvas {
    uint8_t* Pixels = nullptr;
    int Pitch = 0;
    int OriginX = 0;
    int OriginY = 0;

    uint32_t* At(int x, int y) const {
        return reinterpret_cast<uint32_t*>(Pixels + static_cast<ptrdiff_t>(y - OriginY) * Pitch +
                                           static_cast<ptrdiff_t>(x - OriginX) * 4);
    }
};

// What a triangle interpolates: the texel coordinates (16.16 fixed point) and the weights of
// the red, green and blue texel bytes (0..65535 for 0..1, with 8 bits of fraction).
enum Attribute { kU, kV, kR, kG, kB, kAttributes };
constexpr int kFraction[kAttributes] = {16, 16, 8, 8, 8};

// A triangle ready to fill: edge functions over pixel centres, its pixel bounds inside the
// clip, and its attributes' steps per pixel (they are affine in x and y). Rows take their
// values at `anchor`, the triangle's own left end, so no value depends on the clip.
struct Setup {
    // w_i(x, y) = a_i x + b_i y + c_i, the weight of vertex i (before dividing by the area).
    float a[3], b[3], c[3];
    float invA[3];
    // a_i (anchor + 0.5) + c_i: the rows' edge functions at the anchor, less their b_i y.
    float atAnchor[3];
    float inv;
    int anchor, anchorTop;
    int left, right, top, bottom;
    // The attributes at the centre of pixel (anchor, anchorTop), and their steps a pixel
    // across and a row down: a pixel's values are sums of integers, whatever the clip.
    int64_t origin[kAttributes];
    int64_t step[kAttributes];
    int64_t rowStep[kAttributes];
};

int64_t Fixed(float value, int attribute) {
    return static_cast<int64_t>(value * static_cast<float>(1 << kFraction[attribute]));
}

std::optional<Setup> SetUp(const SDL_Vertex* v, const SDL_Rect& clip, int width, int height) {
    const SDL_Vertex* p[3] = {&v[0], &v[1], &v[2]};
    for (const SDL_Vertex* e : p) {
        if (!std::isfinite(e->position.x) || !std::isfinite(e->position.y)) {
            return std::nullopt;
        }
    }
    auto area = [&] {
        return (p[1]->position.x - p[0]->position.x) * (p[2]->position.y - p[0]->position.y) -
               (p[1]->position.y - p[0]->position.y) * (p[2]->position.x - p[0]->position.x);
    };
    float twice = area();
    if (!(std::fabs(twice) >= 1e-6f) || !std::isfinite(twice)) {
        return std::nullopt;
    }
    // A clockwise triangle is turned around.
    if (twice < 0) {
        std::swap(p[1], p[2]);
        twice = -twice;
    }
    // Far past the screen only the clip matters; the bound keeps the integers in range.
    constexpr float kFar = 1 << 22;
    auto bound = [&](float value) { return std::clamp(value, -kFar, kFar); };
    const float minX = bound(std::min({p[0]->position.x, p[1]->position.x, p[2]->position.x}));
    const float maxX = bound(std::max({p[0]->position.x, p[1]->position.x, p[2]->position.x}));
    const float minY = bound(std::min({p[0]->position.y, p[1]->position.y, p[2]->position.y}));
    const float maxY = bound(std::max({p[0]->position.y, p[1]->position.y, p[2]->position.y}));
    Setup s{};
    s.anchor = static_cast<int>(std::floor(minX));
    s.anchorTop = static_cast<int>(std::floor(minY));
    s.left = std::max(clip.x, s.anchor);
    s.right = std::min(clip.x + clip.w - 1, static_cast<int>(std::ceil(maxX)));
    s.top = std::max(clip.y, static_cast<int>(std::floor(minY)));
    s.bottom = std::min(clip.y + clip.h - 1, static_cast<int>(std::ceil(maxY)));
    if (s.left > s.right || s.top > s.bottom) {
        return std::nullopt;
    }
    const float x0 = p[0]->position.x, y0 = p[0]->position.y;
    const float x1 = p[1]->position.x, y1 = p[1]->position.y;
    const float x2 = p[2]->position.x, y2 = p[2]->position.y;
    s.a[0] = y1 - y2, s.b[0] = x2 - x1, s.c[0] = x1 * y2 - x2 * y1;
    s.a[1] = y2 - y0, s.b[1] = x0 - x2, s.c[1] = x2 * y0 - x0 * y2;
    s.a[2] = y0 - y1, s.b[2] = x1 - x0, s.c[2] = x0 * y1 - x1 * y0;
    s.inv = 1.0f / twice;
    for (int e = 0; e < 3; ++e) {
        s.invA[e] = s.a[e] != 0.0f ? 1.0f / s.a[e] : 0.0f;
        s.atAnchor[e] = s.a[e] * (static_cast<float>(s.anchor) + 0.5f) + s.c[e];
    }
    const float tw = static_cast<float>(width);
    const float th = static_cast<float>(height);
    float q[kAttributes][3];
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& e = *p[i];
        q[kU][i] = e.tex_coord.x * tw;
        q[kV][i] = e.tex_coord.y * th;
        // A colour byte c weighs a texel by c / 255: 257 c of 65535.
        q[kR][i] = static_cast<float>(e.color.r * 257);
        q[kG][i] = static_cast<float>(e.color.g * 257);
        q[kB][i] = static_cast<float>(e.color.b * 257);
    }
    // A sliver seen edge-on has huge steps; at most a texture or a whole weight a pixel, as
    // the texel and the weight are clamped anyway.
    const float most[kAttributes] = {tw, th, 65535.0f, 65535.0f, 65535.0f};
    auto bounded = [](float value, float limit) {
        return std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0f;
    };
    const float px = static_cast<float>(s.anchor) + 0.5f;
    const float py = static_cast<float>(s.anchorTop) + 0.5f;
    constexpr float kMost = 1 << 20;
    for (int k = 0; k < kAttributes; ++k) {
        float across = 0.0f;
        float down = 0.0f;
        float at = 0.0f;
        for (int i = 0; i < 3; ++i) {
            across += s.a[i] * q[k][i];
            down += s.b[i] * q[k][i];
            at += (s.a[i] * px + s.b[i] * py + s.c[i]) * q[k][i];
        }
        s.step[k] = Fixed(bounded(across * s.inv, most[k]), k);
        s.rowStep[k] = Fixed(bounded(down * s.inv, most[k]), k);
        s.origin[k] = Fixed(bounded(at * s.inv, kMost), k);
    }
    return s;
}

// Row y's span inside all three edges, from where each edge function turns positive; false
// when the row misses the triangle. With `Once`, a pixel centre exactly on a right-hand edge
// (or a level edge facing one way) is left to the triangle on its other side, so two triangles
// sharing an edge blend each of its pixels once. The crossings are then taken from the edge
// alone, not the triangle's anchor: both triangles compute the very same float for it.
template <bool Once = false>
bool RowSpan(const Setup& s, int y, int& from, int& to) {
    const float py = static_cast<float>(y) + 0.5f;
    // Where an edge crosses the row, bounded to the clip's columns (so it is an int) before it
    // is rounded: the library's rounding is a call without SSE4.1.
    const float lo = static_cast<float>(s.left);
    const float hi = static_cast<float>(s.right);
    const float base = Once ? 0.0f : static_cast<float>(s.anchor);
    from = s.left;
    to = s.right;
    for (int e = 0; e < 3; ++e) {
        const float w = (Once ? s.c[e] : s.atAnchor[e]) + s.b[e] * py;
        if (s.a[e] > 0.0f) {
            const float cross = base - w * s.invA[e];
            if (!(cross <= hi)) {
                return false;
            }
            if (cross > lo) {
                const int whole = static_cast<int>(cross);
                from = std::max(from, whole + (static_cast<float>(whole) < cross ? 1 : 0));
            }
        } else if (s.a[e] < 0.0f) {
            const float cross = base - w * s.invA[e];
            if (!(cross >= lo)) {
                return false;
            }
            if (cross < hi || (Once && cross <= hi)) {
                const int whole = static_cast<int>(cross);
                const bool past = static_cast<float>(whole) > cross ||
                                  (Once && static_cast<float>(whole) == cross);
                to = std::min(to, whole - (past ? 1 : 0));
            }
        } else if (w < 0.0f || (Once && w == 0.0f && s.b[e] < 0.0f)) {
            return false;
        }
    }
    return from <= to;
}

// What every pixel of a triangle shares.
struct Shading {
    const uint8_t* Texels;
    int Stride;
    int MaxU;
    int MaxV;
    // The triangle's alpha; 255 replaces what lies under it.
    uint32_t Alpha;
    Pixel32 Format;
    // Its vertices' colours are greys (a white die shaded), so the three weights are equal.
    bool Grey = false;
};

// One pixel from its attributes: the nearest texel, weighed by the colour and rounded, then
// blended by the alpha as SDL blends a premultiplied colour.
uint32_t ShadeOne(const Shading& sh, const int64_t (&at)[kAttributes], uint32_t under) {
    const auto tu = static_cast<size_t>(std::clamp<int64_t>(at[kU] >> 16, 0, sh.MaxU));
    const auto tv = static_cast<size_t>(std::clamp<int64_t>(at[kV] >> 16, 0, sh.MaxV));
    const uint8_t* t = sh.Texels + (tv * static_cast<size_t>(sh.Stride) + tu) * 4;
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) {
        const auto weight = static_cast<uint32_t>(std::clamp<int64_t>(at[kR + i] >> 8, 0, 65535));
        c[i] = (t[i] * weight + 32768u) >> 16;
    }
    if (sh.Alpha == 255) {
        return sh.Format.Pack(c[0], c[1], c[2]);
    }
    const uint32_t keep = 255u - sh.Alpha;
    const Pixel32& f = sh.Format;
    auto mix = [&](uint32_t value, uint32_t shift) {
        return std::min(Div255(value * sh.Alpha) + Div255(keep * ((under >> shift) & 255u)), 255u);
    };
    return f.Pack(mix(c[0], f.rShift), mix(c[1], f.gShift), mix(c[2], f.bShift));
}

void FillRowScalar(uint32_t* row, int count, const Shading& sh, int64_t (&at)[kAttributes],
                   const int64_t (&step)[kAttributes]) {
    for (int i = 0; i < count; ++i) {
        row[i] = ShadeOne(sh, at, row[i]);
        for (int k = 0; k < kAttributes; ++k) {
            at[k] += step[k];
        }
    }
}

#if defined(__SSE2__)
// Whether every value the vector loops take over the triangle's bounds (and the three pixels
// a row's last block may run past them) fits in 32 bits: an affine value is extreme at a corner.
bool FitsInLanes(const Setup& s) {
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    for (int k = 0; k < kAttributes; ++k) {
        if (std::abs(s.step[k]) * 4 > kHigh) {
            return false;
        }
        for (const int x : {s.left, s.right + 3}) {
            for (const int y : {s.top, s.bottom}) {
                const int64_t value =
                    s.origin[k] + s.rowStep[k] * (y - s.anchorTop) + s.step[k] * (x - s.anchor);
                if (value < kLow || value > kHigh) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Four pixels at a time with exactly the arithmetic of `ShadeOne`: the attributes in 32-bit
// lanes, the texel bytes and their weights in 16-bit ones. Only for standard words and a
// triangle whose values fit in the lanes.
void FillTriangleVector(const Canvas& canvas, const Setup& s, const Shading& sh) {
    __m128i offsets[kAttributes];
    __m128i strides[kAttributes];
    for (int k = 0; k < kAttributes; ++k) {
        const auto d = static_cast<int32_t>(s.step[k]);
        offsets[k] = _mm_set_epi32(3 * d, 2 * d, d, 0);
        strides[k] = _mm_set1_epi32(4 * d);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i limits = _mm_set_epi16(static_cast<short>(sh.MaxV), static_cast<short>(sh.MaxV),
                                         static_cast<short>(sh.MaxV), static_cast<short>(sh.MaxV),
                                         static_cast<short>(sh.MaxU), static_cast<short>(sh.MaxU),
                                         static_cast<short>(sh.MaxU), static_cast<short>(sh.MaxU));
    const __m128i pitch =
        _mm_set1_epi32(static_cast<int>((static_cast<uint32_t>(sh.Stride) << 16) | 1u));
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i none = _mm_set1_epi32(-32768);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(sh.Format.aMask));
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i alpha = _mm_set1_epi16(static_cast<short>(sh.Alpha));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - sh.Alpha));
    const auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    // The weights as unsigned 16-bit lanes, clamped to 0..65535 by the signed saturation of a
    // value moved down by half the range.
    const auto weights = [&](__m128i x, __m128i y) {
        return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(_mm_srai_epi32(x, 8), bias),
                                             _mm_sub_epi32(_mm_srai_epi32(y, 8), bias)),
                             flip);
    };
    // Rounded (t * w + 32768) >> 16 of unsigned 16-bit lanes.
    const auto weigh = [](__m128i t, __m128i w) {
        return _mm_add_epi16(_mm_mulhi_epu16(t, w), _mm_srli_epi16(_mm_mullo_epi16(t, w), 15));
    };
    uint32_t partial[4] = {};
    for (int y = s.top; y <= s.bottom; ++y) {
        int from = 0;
        int to = 0;
        if (!RowSpan(s, y, from, to)) {
            continue;
        }
        uint32_t* row = canvas.At(from, y);
        const int count = to - from + 1;
        const int blocks = (count + 3) / 4;
        __m128i lanes[kAttributes];
        for (int k = 0; k < kAttributes; ++k) {
            const int64_t at =
                s.origin[k] + s.rowStep[k] * (y - s.anchorTop) + s.step[k] * (from - s.anchor);
            lanes[k] = _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(at)), offsets[k]);
        }
        for (int b = 0; b < blocks; ++b) {
            // The last few pixels of a row go through a block of their own, so nothing past the
            // row is read or written.
            const int left = std::min(4, count - 4 * b);
            uint32_t* out = row + 4 * b;
            if (left < 4) {
                // A plain loop: a copy of a size unknown here is a library call.
                for (int i = 0; i < left; ++i) {
                    partial[i] = out[i];
                }
                out = partial;
            }
            // Texel columns and rows, saturated to 16 bits, clamped, then row * stride + column.
            __m128i uv =
                _mm_packs_epi32(_mm_srai_epi32(lanes[kU], 16), _mm_srai_epi32(lanes[kV], 16));
            uv = _mm_min_epi16(_mm_max_epi16(uv, zero), limits);
            const __m128i index =
                _mm_madd_epi16(_mm_unpacklo_epi16(uv, _mm_srli_si128(uv, 8)), pitch);
            // Taken from and put together in registers: memory between would stall the loads.
            auto texel = [&](__m128i at) {
                int32_t word = 0;
                std::memcpy(&word, sh.Texels + static_cast<size_t>(_mm_cvtsi128_si32(at)) * 4, 4);
                return _mm_cvtsi32_si128(word);
            };
            const __m128i texels = _mm_unpacklo_epi64(
                _mm_unpacklo_epi32(texel(index), texel(_mm_shuffle_epi32(index, 1))),
                _mm_unpacklo_epi32(texel(_mm_shuffle_epi32(index, 2)),
                                   texel(_mm_shuffle_epi32(index, 3))));
            // Weights per pixel in the texel's byte order (red, green, blue, none); a grey's one
            // weight goes to all four bytes (the alpha byte's result is dropped).
            __m128i w01;
            __m128i w23;
            if (sh.Grey) {
                const __m128i w = weights(lanes[kR], lanes[kR]);
                const __m128i pairs = _mm_unpacklo_epi16(w, w);
                w01 = _mm_unpacklo_epi32(pairs, pairs);
                w23 = _mm_unpackhi_epi32(pairs, pairs);
            } else {
                const __m128i rg = weights(lanes[kR], lanes[kG]);
                const __m128i b0 = _mm_xor_si128(
                    _mm_packs_epi32(_mm_sub_epi32(_mm_srai_epi32(lanes[kB], 8), bias), none), flip);
                const __m128i rb = _mm_unpacklo_epi16(rg, b0);
                const __m128i g0 = _mm_unpackhi_epi16(rg, b0);
                w01 = _mm_unpacklo_epi16(rb, g0);
                w23 = _mm_unpackhi_epi16(rb, g0);
            }
            __m128i c01 = weigh(_mm_unpacklo_epi8(texels, zero), w01);
            __m128i c23 = weigh(_mm_unpackhi_epi8(texels, zero), w23);
            // Red and blue change places: the target's words hold blue in their lowest byte.
            c01 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c01, 0xC6), 0xC6);
            c23 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c23, 0xC6), 0xC6);
            if (sh.Alpha != 255) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
                c01 = _mm_add_epi16(div255(_mm_mullo_epi16(c01, alpha)),
                                    div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)));
                c23 = _mm_add_epi16(div255(_mm_mullo_epi16(c23, alpha)),
                                    div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)));
            }
            const __m128i packed =
                _mm_or_si128(_mm_and_si128(_mm_packus_epi16(c01, c23), colourBytes), alphaMask);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
            if (left < 4) {
                for (int i = 0; i < left; ++i) {
                    row[4 * b + i] = partial[i];
                }
            }
            for (int k = 0; k < (sh.Grey ? kG : kAttributes); ++k) {
                lanes[k] = _mm_add_epi32(lanes[k], strides[k]);
            }
        }
    }
}
#endif

void Triangle(const Canvas& canvas, const SDL_Rect& clip, const SDL_Vertex* v,
              const RasterImage& texture, Shading shading, bool scalarOnly) {
    const std::optional<Setup> setup = SetUp(v, clip, texture.Width, texture.Height);
    if (!setup) {
        return;
    }
    shading.Grey = std::all_of(v, v + 3, [](const SDL_Vertex& e) {
        return e.color.r == e.color.g && e.color.g == e.color.b;
    });
#if defined(__SSE2__)
    if (!scalarOnly && shading.Format.Standard() && FitsInLanes(*setup)) {
        FillTriangleVector(canvas, *setup, shading);
        return;
    }
#else
    static_cast<void>(scalarOnly);
#endif
    for (int y = setup->top; y <= setup->bottom; ++y) {
        int from = 0;
        int to = 0;
        if (!RowSpan(*setup, y, from, to)) {
            continue;
        }
        int64_t at[kAttributes];
        for (int k = 0; k < kAttributes; ++k) {
            at[k] = setup->origin[k] + setup->rowStep[k] * (y - setup->anchorTop) +
                    setup->step[k] * (from - setup->anchor);
        }
        FillRowScalar(canvas.At(from, y), to - from + 1, shading, at, setup->step);
    }
}

// Target pixel (x, y) from its 2 x 2 samples: the samples' sum, and what lies under it for
// the samples the mesh left uncovered (their words are zero, alpha included), faded by the
// mesh's alpha. Each byte is handled alike, the alpha byte counting the coverage.
uint32_t ResolveOne(const uint32_t* top, const uint32_t* bottom, uint32_t under, uint32_t alpha) {
    uint32_t sum[4] = {};
    for (const uint32_t word : {top[0], top[1], bottom[0], bottom[1]}) {
        for (int j = 0; j < 4; ++j) {
            sum[j] += (word >> (8 * j)) & 255u;
        }
    }
    const uint32_t covered = Div255(sum[3]);
    uint32_t out = 0;
    for (int j = 0; j < 4; ++j) {
        const uint32_t d = (under >> (8 * j)) & 255u;
        const uint32_t value =
            alpha == 255 ? (sum[j] + (4u - covered) * d + 2u) >> 2
                         : (sum[j] * alpha + d * (1020u - covered * alpha) + 510u) / 1020u;
        out |= value << (8 * j);
    }
    return out;
}

void ResolveRow(uint32_t* to, const uint32_t* top, const uint32_t* bottom, int count,
                uint32_t alpha, bool scalarOnly) {
    int x = 0;
#if defined(__SSE2__)
    if (!scalarOnly && alpha == 255) {
        // Two pixels at a time, as `ResolveOne` with an opaque mesh.
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i two = _mm_set1_epi16(2);
        const __m128i four = _mm_set1_epi16(4);
        for (; x + 2 <= count; x += 2) {
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 2 * x));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 2 * x));
            const __m128i lo =
                _mm_add_epi16(_mm_unpacklo_epi8(r0, zero), _mm_unpacklo_epi8(r1, zero));
            const __m128i hi =
                _mm_add_epi16(_mm_unpackhi_epi8(r0, zero), _mm_unpackhi_epi8(r1, zero));
            const __m128i sum =
                _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
            const __m128i coverage = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sum, 0xFF), 0xFF);
            const __m128i covered = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(coverage, one), _mm_srli_epi16(coverage, 8)), 8);
            const __m128i d =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(to + x)), zero);
            const __m128i value = _mm_srli_epi16(
                _mm_add_epi16(_mm_add_epi16(sum, _mm_mullo_epi16(_mm_sub_epi16(four, covered), d)),
                              two),
                2);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + x), _mm_packus_epi16(value, zero));
        }
    }
#else
    static_cast<void>(scalarOnly);
#endif
    for (; x < count; ++x) {
        to[x] = ResolveOne(top + 2 * x, bottom + 2 * x, to[x], alpha);
    }
}

// The mesh on a grid twice as fine in a scratch raster of its bounds, then each pixel of the
// target from its four samples. Sample (sx, sy) is the same point whatever the bounds, so
// clipping changes no pixel.
void Supersampled(const Canvas& target, const SDL_Rect& area, std::span<const SDL_Vertex> vertices,
                  const RasterImage& texture, Shading shading, bool scalarOnly) {
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const SDL_Vertex& v : vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) {
            continue;
        }
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (minX > maxX) {
        return;
    }
    const float far = 1 << 22;
    const int left = std::max(area.x, static_cast<int>(std::floor(std::clamp(minX, -far, far))));
    const int top = std::max(area.y, static_cast<int>(std::floor(std::clamp(minY, -far, far))));
    const int right =
        std::min(area.x + area.w, static_cast<int>(std::ceil(std::clamp(maxX, -far, far))) + 1);
    const int bottom =
        std::min(area.y + area.h, static_cast<int>(std::ceil(std::clamp(maxY, -far, far))) + 1);
    if (left >= right || top >= bottom) {
        return;
    }
    const int w = 2 * (right - left);
    const int h = 2 * (bottom - top);
    thread_local std::vector<uint32_t> scratch;
    scratch.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    const Canvas fine{reinterpret_cast<uint8_t*>(scratch.data()), w * 4, 2 * left, 2 * top};
    const SDL_Rect fineClip{2 * left, 2 * top, w, h};
    const uint32_t alpha = shading.Alpha;
    // The samples are opaque and mark their coverage in the alpha byte; the fade comes after.
    shading.Alpha = 255;
    shading.Format.aMask = 0xFF000000u;
    for (size_t i = 0; i < vertices.size(); i += 3) {
        SDL_Vertex doubled[3] = {vertices[i], vertices[i + 1], vertices[i + 2]};
        for (SDL_Vertex& v : doubled) {
            v.position.x *= 2.0f;
            v.position.y *= 2.0f;
        }
        Triangle(fine, fineClip, doubled, texture, shading, scalarOnly);
    }
    for (int y = top; y < bottom; ++y) {
        const uint32_t* upper =
            scratch.data() + static_cast<size_t>(2 * (y - top)) * static_cast<size_t>(w);
        ResolveRow(target.At(left, y), upper, upper + w, right - left, alpha, scalarOnly);
    }
}

// The longest run of a row blended at once: the block the target is filled in is this wide.
constexpr int kChunk = 64;

// Blends pixels from..to of row y (at most `kChunk` of them) with the nearest texels of a
// picture, by the picture's blit.
void BlendRow(const PixelTarget& target, const Setup& s, int y, int from, int to,
              const PixelView& texture, const SDL_Color& tint) {
    const auto at = [&](int k) {
        return s.origin[k] + s.rowStep[k] * (y - s.anchorTop) + s.step[k] * (from - s.anchor);
    };
    int64_t fu = at(kU);
    int64_t fv = at(kV);
    const int64_t du = s.step[kU];
    const int64_t dv = s.step[kV];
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
    const auto within = [](int64_t f, int64_t max) { return f >= 0 && (f >> 16) <= max; };
    const int64_t lastU = fu + du * (count - 1);
    const int64_t lastV = fv + dv * (count - 1);
    if (within(fu, maxU) && within(lastU, maxU) && within(fv, maxV) && within(lastV, maxV)) {
        // Both ends on the picture, so is every texel between them: no clamping per pixel.
        for (int i = 0; i < count; ++i) {
            line[static_cast<size_t>(i)] = fetch(fu >> 16, fv >> 16);
            fu += du;
            fv += dv;
        }
    } else {
        for (int i = 0; i < count; ++i) {
            line[static_cast<size_t>(i)] = fetch(std::clamp<int64_t>(fu >> 16, 0, maxU),
                                                 std::clamp<int64_t>(fv >> 16, 0, maxV));
            fu += du;
            fv += dv;
        }
    }
    auto* row =
        reinterpret_cast<uint32_t*>(target.Pixels + static_cast<ptrdiff_t>(y) * target.Pitch);
    BlendSpan(row + from, line.data(), count, tint);
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool RasterTriangles(SDL_Surface& target, const SDL_Rect& clip,
                     std::span<const SDL_Vertex> vertices, const RasterImage& texture,
                     RasterStyle style) {
    const SDL_PixelFormat* f = target.format;
    if (f->BytesPerPixel != 4 || texture.Width <= 0 || texture.Height <= 0 ||
        texture.Width > 32767 || texture.Height > 32767 ||
        texture.Rgba.size() < static_cast<size_t>(texture.Width) * texture.Height * 4 ||
        vertices.size() % 3 != 0) {
        return false;
    }
    for (size_t i = 0; i < vertices.size(); i += 3) {
        if (vertices[i].color.a != vertices[i + 1].color.a ||
            vertices[i].color.a != vertices[i + 2].color.a) {
            return false;
        }
    }
    SDL_Rect area{};
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (vertices.empty() || SDL_IntersectRect(&clip, &whole, &area) == SDL_FALSE) {
        return true;
    }
    const Pixel32 format{f->Rshift, f->Gshift, f->Bshift, f->Amask};
    const bool oneAlpha = std::all_of(vertices.begin(), vertices.end(), [&](const SDL_Vertex& v) {
        return v.color.a == vertices[0].color.a;
    });
    const bool lock = SDL_MUSTLOCK(&target);
    if (lock && SDL_LockSurface(&target) != 0) {
        return false;
    }
    const Canvas canvas{static_cast<uint8_t*>(target.pixels), target.pitch, 0, 0};
    Shading shading{texture.Rgba.data(), texture.Width, texture.Width - 1,
                    texture.Height - 1,  255,           format};
    if (style.Supersample && oneAlpha && format.Standard()) {
        shading.Alpha = vertices[0].color.a;
        Supersampled(canvas, area, vertices, texture, shading, style.ScalarOnly);
    } else {
        for (size_t i = 0; i < vertices.size(); i += 3) {
            shading.Alpha = vertices[i].color.a;
            Triangle(canvas, area, &vertices[i], texture, shading, style.ScalarOnly);
        }
    }
    if (lock) {
        SDL_UnlockSurface(&target);
    }
    return true;
}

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
                span.inside = RowSpan<true>(*setup, top + k, span.from, span.to);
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
                        BlendRow(target, *setup, top + k, from, to, texture, vertices[i].color);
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

}  // namespace Tesk::Sdl
