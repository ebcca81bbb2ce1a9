#include "backend-sdl/SoftwareBlit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tesk::Sdl {
namespace {

// Exact x / 255 for x up to 255 * 255 without a division.
constexpr uint32_t Div255(uint32_t x) {
    // Rounds down: 254 gives (254 + 1 + 0) >> 8 = 0, 255 gives 256 >> 8 = 1. The largest input,
    // 65025, reaches 65280 before the last shift, so the same steps also fit the unsigned 16-bit
    // lanes of the SSE2 code.
    return (x + 1u + (x >> 8)) >> 8;
}

// Builds the word by shifts, so the result does not depend on the machine's byte order: bytes 10
// 20 30 FF (hex) become 0xFF102030.
uint32_t WordOf(const uint8_t* rgba) {
    return (static_cast<uint32_t>(rgba[3]) << 24) | (static_cast<uint32_t>(rgba[0]) << 16) |
           (static_cast<uint32_t>(rgba[1]) << 8) | rgba[2];
}

// Goes through memcpy because a byte pointer may not be read as a word without alignment and
// aliasing trouble.
uint32_t LoadWord(const uint8_t* p) {
    uint32_t word = 0;
    std::memcpy(&word, p, 4);
    return word;
}

// Two pixels weighed (0..256 of the second), the two channel pairs at once.
uint32_t Mix(uint32_t p0, uint32_t p1, uint32_t w) {
    // The weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and cannot spill
    // into its neighbour 16 bits up. Channels 100 and 200 with w = 64 give (100 * 192 + 200 * 64)
    // >> 8 = 125.
    const uint32_t v = 256u - w;
    const uint32_t rb = (((p0 & 0xFF00FFu) * v + (p1 & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    // Alpha and green are moved down for the multiplication, and their sums then already lie in
    // the right bytes, so this pair is masked without shifting back.
    const uint32_t ag = (((p0 >> 8) & 0xFF00FFu) * v + ((p1 >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// One pixel tinted and blended as SDL does for straight alpha: the tint first, then the
// colour premultiplied by the alpha, then the target kept by what the alpha leaves.
uint32_t BlendOne(uint32_t s, uint32_t d, const SDL_Color& t) {
    // A source alpha of 128 under a full tint leaves a = 128 and keep = 127; a white channel over
    // a target of 100 then gives 128 + 49 = 177.
    const uint32_t a = Div255((s >> 24) * t.a);
    const uint32_t keep = 255u - a;
    const auto channel = [&](uint32_t shift, uint32_t tint) {
        const uint32_t c = Div255(((s >> shift) & 255u) * tint);
        // The first part is at most a and the second at most keep, so the sum never passes 255 and
        // cannot carry into the next channel. Both parts must go on rounding down for this to
        // hold.
        return (Div255(c * a) + Div255(((d >> shift) & 255u) * keep)) << shift;
    };
    return channel(16, t.r) | channel(8, t.g) | channel(0, t.b) |
           ((a + Div255((d >> 24) * keep)) << 24);
}

void BlendWords(uint32_t* to, const uint32_t* from, int count, const SDL_Color& t) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes (blue, green, red, alpha per pixel), with exactly
    // the arithmetic of `BlendOne`.
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i tint =
        _mm_set_epi16(static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                      static_cast<short>(t.b), static_cast<short>(t.a), static_cast<short>(t.r),
                      static_cast<short>(t.g), static_cast<short>(t.b));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const auto div255 = [&](__m128i x) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    const auto half = [&](__m128i s, __m128i d) {
        s = div255(_mm_mullo_epi16(s, tint));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        // The alpha lane is multiplied by 255: it stays the alpha.
        const __m128i by =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, full));
        const __m128i c = div255(_mm_mullo_epi16(s, by));
        return _mm_add_epi16(c, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
    };
    const bool plain = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // Most pixels of a picture are clear or solid: those need no arithmetic.
        const __m128i alpha = _mm_and_si128(s, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
            continue;
        }
        if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        to[i] = BlendOne(from[i], to[i], t);
    }
}

// Filtered sampling: for each pixel the two texels either side of its centre and the weight
// of the second (0..256).
struct Taps {
    std::vector<int> First, Second;
    std::vector<uint32_t> Weight;
};

// Places count pixels starting at offset from within a scaled length of size. With 2 texels over 4
// pixels, the positions are 0, 0.25, 0.75 and 1 after clamping: pixel 1 mixes texels 0 and 1 with
// weight 64, pixel 2 with weight 192, and pixel 3 takes texel 1 alone.
void PlaceTaps(Taps& taps, int from, int count, int size, int sourceSize) {
    taps.First.resize(static_cast<size_t>(count));
    taps.Second.resize(static_cast<size_t>(count));
    taps.Weight.resize(static_cast<size_t>(count));
    const int64_t last = static_cast<int64_t>(sourceSize - 1) << 16;
    for (int i = 0; i < count; ++i) {
        // The pixel's centre in texels, 16.16: (i + 0.5) * source / size - 0.5.
        const int64_t at = std::clamp<int64_t>(
            (((2 * static_cast<int64_t>(from + i) + 1) * sourceSize) << 16) / (2 * size) - 32768, 0,
            last);
        const auto k = static_cast<size_t>(i);
        taps.First[k] = static_cast<int>(at >> 16);
        // At the far edge both taps are the last texel. The position is clamped to exactly that
        // texel, so its weight is 0 there.
        taps.Second[k] = std::min(taps.First[k] + 1, sourceSize - 1);
        taps.Weight[k] = static_cast<uint32_t>((at & 0xFFFF) >> 8);
    }
}

// One source row already filtered across to the visible width. Row counts from the top of the
// source part, and -1 marks a slot that holds nothing usable.
struct Filtered {
    int Row = -1;
    std::vector<uint32_t> Words;
};

// Nearest texel of each pixel in 16.16 steps from the middle of the first: SDL's own
// sampling of a whole scaled copy.
int Sample(int i, uint64_t step, int size) {
    // Shrinking 4 texels to 2 pixels makes the step 2.0, so pixels 0 and 1 take texels 1 and 3.
    // The index counts from the destination's edge, not the clip's.
    return std::min(static_cast<int>((static_cast<uint64_t>(i) * step + step / 2) >> 16), size - 1);
}

// A row of the source part, as ARGB words, `count` of them from `first`.
void ReadRow(uint32_t* out, const PixelView& from, int y, int first, int count) {
    // No bounds are checked here: the row and columns count from the whole picture's corner, and
    // the caller has already cut them to it.
    const uint8_t* row = from.Pixels + static_cast<ptrdiff_t>(y) * from.Pitch;
    if (from.RgbaBytes) {
        for (int i = 0; i < count; ++i) {
            out[i] = WordOf(row + static_cast<ptrdiff_t>(first + i) * 4);
        }
    } else {
        std::memcpy(out, row + static_cast<ptrdiff_t>(first) * 4, static_cast<size_t>(count) * 4);
    }
}

// The pixels of `rect` inside both the target and `clip`; none when nothing shows.
std::optional<SDL_Rect> AreaOn(const PixelTarget& to, const SDL_Rect& clip, const SDL_Rect& rect) {
    // Bounding the clip by the target first means that callers can write the returned area without
    // checking pixels again.
    const SDL_Rect whole{0, 0, to.Width, to.Height};
    SDL_Rect bounded{};
    SDL_Rect area{};
    if (to.Pixels == nullptr || SDL_IntersectRect(&clip, &whole, &bounded) == SDL_FALSE ||
        SDL_IntersectRect(&rect, &bounded, &area) == SDL_FALSE) {
        return std::nullopt;
    }
    return area;
}

uint32_t* RowAt(const PixelTarget& to, int x, int y) {
    return reinterpret_cast<uint32_t*>(to.Pixels + static_cast<ptrdiff_t>(y) * to.Pitch +
                                       static_cast<ptrdiff_t>(x) * 4);
}

// What a blit keeps between its rows, kept per thread so frames reuse the memory.
struct BlitScratch {
    /// The pixel row being put together.
    std::vector<uint32_t> Line;
    // Filtering: source rows filtered across, two at a time (consecutive pixel rows mostly
    // share theirs), then mixed down per pixel row.
    std::vector<uint32_t> Raw;
    Filtered Rows[2];
    Taps Across;
    Taps Down;
    /// Unfiltered scaling: the source column of each pixel.
    std::vector<int> Columns;
};

// The blit of `src` (inside its picture) onto `dest`, of which `area` shows.
struct BlitPlan {
    const PixelView& From;
    SDL_Rect Src;
    SDL_Rect Dest;
    SDL_Rect Area;
    bool Scaled;
};

void PrepareRows(BlitScratch& s, const BlitPlan& plan) {
    const SDL_Rect& src = plan.Src;
    const SDL_Rect& area = plan.Area;
    s.Line.resize(static_cast<size_t>(area.w));
    const int left = area.x - plan.Dest.x;
    if (plan.Scaled && plan.From.Smooth) {
        PlaceTaps(s.Across, left, area.w, plan.Dest.w, src.w);
        PlaceTaps(s.Down, area.y - plan.Dest.y, area.h, plan.Dest.h, src.h);
        s.Raw.resize(static_cast<size_t>(src.w));
        for (Filtered& slot : s.Rows) {
            slot.Row = -1;
            slot.Words.resize(static_cast<size_t>(area.w));
        }
    } else if (plan.Scaled) {
        const uint64_t step =
            (static_cast<uint64_t>(src.w) << 16) / static_cast<uint64_t>(plan.Dest.w);
        s.Columns.resize(static_cast<size_t>(area.w));
        for (int i = 0; i < area.w; ++i) {
            s.Columns[static_cast<size_t>(i)] = Sample(left + i, step, src.w);
        }
    }
}

// Source row `row` filtered across, kept in the slot that does not hold `other`.
const std::vector<uint32_t>& FilteredRow(BlitScratch& s, const BlitPlan& plan, int row, int other) {
    for (Filtered& slot : s.Rows) {
        if (slot.Row == row) {
            return slot.Words;
        }
    }
    Filtered& slot = s.Rows[0].Row == other ? s.Rows[1] : s.Rows[0];
    ReadRow(s.Raw.data(), plan.From, plan.Src.y + row, plan.Src.x, plan.Src.w);
    const Taps& across = s.Across;
    for (size_t x = 0; x < slot.Words.size(); ++x) {
        slot.Words[x] = Mix(s.Raw[static_cast<size_t>(across.First[x])],
                            s.Raw[static_cast<size_t>(across.Second[x])], across.Weight[x]);
    }
    slot.Row = row;
    return slot.Words;
}

// The words of the area's pixel row `i`, in the source's own memory or put together in the
// scratch line.
const uint32_t* SourceRow(BlitScratch& s, const BlitPlan& plan, int i, uint64_t stepY) {
    const PixelView& from = plan.From;
    const SDL_Rect& src = plan.Src;
    const int y = plan.Area.y + i;
    const int left = plan.Area.x - plan.Dest.x;
    std::vector<uint32_t>& line = s.Line;
    if (plan.Scaled && from.Smooth) {
        const auto k = static_cast<size_t>(i);
        const std::vector<uint32_t>& upper =
            FilteredRow(s, plan, s.Down.First[k], s.Down.Second[k]);
        const uint32_t weight = s.Down.Weight[k];
        if (weight == 0) {
            return upper.data();
        }
        const std::vector<uint32_t>& lower =
            FilteredRow(s, plan, s.Down.Second[k], s.Down.First[k]);
        for (size_t x = 0; x < line.size(); ++x) {
            line[x] = Mix(upper[x], lower[x], weight);
        }
    } else if (plan.Scaled) {
        const int sy = src.y + Sample(y - plan.Dest.y, stepY, src.h);
        const uint8_t* row = from.Pixels + static_cast<ptrdiff_t>(sy) * from.Pitch;
        for (size_t x = 0; x < line.size(); ++x) {
            const uint8_t* p = row + static_cast<ptrdiff_t>(src.x + s.Columns[x]) * 4;
            line[x] = from.RgbaBytes ? WordOf(p) : LoadWord(p);
        }
    } else if (from.RgbaBytes) {
        ReadRow(line.data(), from, src.y + y - plan.Dest.y, src.x + left, plan.Area.w);
    } else {
        return reinterpret_cast<const uint32_t*>(
            from.Pixels + static_cast<ptrdiff_t>(src.y + y - plan.Dest.y) * from.Pitch +
            static_cast<ptrdiff_t>(src.x + left) * 4);
    }
    return line.data();
}

}  // namespace

void BlendSpan(uint32_t* to, const uint32_t* from, int count, const SDL_Color& tint) {
    BlendWords(to, from, count, tint);
}

void BlitPicture(const PixelTarget& to, const SDL_Rect& clip, const PixelView& from,
                 const SDL_Rect& source, const SDL_Rect& dest, SDL_Color tint, BlitMode mode) {
    if (to.Pixels == nullptr || from.Pixels == nullptr || dest.w <= 0 || dest.h <= 0 ||
        source.w <= 0 || source.h <= 0) {
        return;
    }
    // The source part is kept inside its picture, as SDL clips it.
    SDL_Rect src{};
    const SDL_Rect picture{0, 0, from.Width, from.Height};
    const std::optional<SDL_Rect> on = AreaOn(to, clip, dest);
    if (SDL_IntersectRect(&source, &picture, &src) == SDL_FALSE || !on) {
        return;
    }
    const SDL_Rect area = *on;
    const BlitPlan plan{from, src, dest, area, src.w != dest.w || src.h != dest.h};
    thread_local BlitScratch scratch;
    PrepareRows(scratch, plan);
    const uint64_t stepY = (static_cast<uint64_t>(src.h) << 16) / static_cast<uint64_t>(dest.h);
    for (int i = 0; i < area.h; ++i) {
        const uint32_t* words = SourceRow(scratch, plan, i, stepY);
        uint32_t* out = RowAt(to, area.x, area.y + i);
        if (mode == BlitMode::Replace) {
            std::memcpy(out, words, static_cast<size_t>(area.w) * 4);
        } else {
            BlendWords(out, words, area.w, tint);
        }
    }
}

void FillSolid(const PixelTarget& to, const SDL_Rect& clip, const SDL_Rect& rect, uint32_t pixel) {
    const std::optional<SDL_Rect> area = AreaOn(to, clip, rect);
    // When nothing shows, the area is empty and the loop ends before its first row.
    for (int y = area ? area->y : 0; area && y < area->y + area->h; ++y) {
        std::fill_n(RowAt(to, area->x, y), area->w, pixel);
    }
}

void BlendFill(const PixelTarget& to, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color) {
    const std::optional<SDL_Rect> on = AreaOn(to, clip, rect);
    if (!on) {
        return;
    }
    const SDL_Rect area = *on;
    // One colour: premultiplied once, so each pixel only keeps its share of the target.
    const uint32_t a = color.a;
    const uint32_t keep = 255u - a;
    // Red 200 at alpha 128 becomes 100; over a target of 50 the pixel gets 100 + 24 = 124. As in
    // BlendOne, the two shares add up to at most 255, so channels do not overflow.
    const uint32_t r = Div255(color.r * a);
    const uint32_t g = Div255(color.g * a);
    const uint32_t b = Div255(color.b * a);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* out = RowAt(to, area.x, y);
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi16(1);
        const __m128i kept = _mm_set1_epi16(static_cast<short>(keep));
        // The lanes run blue, green, red, alpha from the lowest, matching the bytes of a
        // little-endian ARGB word once widened.
        const __m128i add =
            _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g),
                          static_cast<short>(b), static_cast<short>(a), static_cast<short>(r),
                          static_cast<short>(g), static_cast<short>(b));
        const auto half = [&](__m128i d) {
            const __m128i x = _mm_mullo_epi16(d, kept);
            const __m128i q =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
            return _mm_add_epi16(q, add);
        };
        for (; i + 4 <= area.w; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)),
                                              half(_mm_unpackhi_epi8(d, zero))));
        }
#endif
        for (; i < area.w; ++i) {
            const uint32_t d = out[i];
            out[i] = ((r + Div255(((d >> 16) & 255u) * keep)) << 16) |
                     ((g + Div255(((d >> 8) & 255u) * keep)) << 8) |
                     (b + Div255((d & 255u) * keep)) | ((a + Div255((d >> 24) * keep)) << 24);
        }
    }
}

// The result only points into the surface's pixels: it owns nothing and must not outlive them. A
// surface without a format counts as unsupported.
std::optional<PixelTarget> TargetOf(SDL_Surface& surface) {
    const Uint32 format = surface.format != nullptr ? surface.format->format : 0;
    if (surface.pixels == nullptr ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)) {
        return std::nullopt;
    }
    return PixelTarget{static_cast<uint8_t*>(surface.pixels), surface.pitch, surface.w, surface.h};
}

// The caller keeps the surface and owns the returned texture. If the renderer cannot be queried,
// the texture is made by SDL's own call, as for a renderer that is not software.
SDL_Texture* MakePictureTexture(SDL_Renderer& renderer, SDL_Surface& surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(&renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        return SDL_CreateTextureFromSurface(&renderer, &surface);
    }
    const Uint32 format = surface.format->format;
    // SVG rasters come as ABGR8888: their bytes are swapped while copied. Other kinds are rare
    // and take SDL's (much slower) conversion first.
    SDL_Surface* converted =
        format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888
            ? nullptr
            : SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // If the conversion failed, this is still the original surface in a format that is not handled
    // below, so no texture is made and the result is null.
    SDL_Surface& from = converted != nullptr ? *converted : surface;
    const bool swap = from.format->format == SDL_PIXELFORMAT_ABGR8888;
    SDL_Texture* texture = from.format->format == SDL_PIXELFORMAT_ARGB8888 || swap
                               ? SDL_CreateTexture(&renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, from.w, from.h)
                               : nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    const bool locked = SDL_MUSTLOCK(&from) && SDL_LockSurface(&from) == 0;
    if (texture != nullptr && from.pixels != nullptr &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // Straight into the texture's own pixels: no picture-sized copy in between.
        for (int y = 0; y < from.h; ++y) {
            // Rows are found through each side's own pitch, as the surface and the texture may pad
            // theirs differently.
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(from.pixels) + static_cast<ptrdiff_t>(y) * from.pitch);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                    static_cast<ptrdiff_t>(y) * pitch);
            if (!swap) {
                std::memcpy(out, row, static_cast<size_t>(from.w) * 4);
                continue;
            }
            for (int x = 0; x < from.w; ++x) {
                const uint32_t p = row[x];
                // Alpha and green stay in place while red and blue change sides: 0x80112233
                // becomes 0x80332211.
                out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            }
        }
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else if (texture != nullptr) {
        // Reached when the pixels could not be copied: an unfilled texture is destroyed rather
        // than handed out.
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (locked) {
        SDL_UnlockSurface(&from);
    }
    // Does nothing when no conversion was made, since SDL accepts null here.
    SDL_FreeSurface(converted);
    return texture;
}

// Tests format and access only, not the renderer. Reading back relies on the software renderer,
// whose lock hands out the texture's own pixels; SDL in general promises locked pixels for writing
// only.
bool TextureReader::Readable(SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0;
    return texture != nullptr &&
           SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 &&
           format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING;
}

// Locks the texture for the reader's whole life. On any failure the view stays empty and nothing
// is left locked, so callers must check View before reading.
TextureReader::TextureReader(SDL_Texture* texture) {
    int w = 0;
    int h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (!Readable(texture) || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return;
    }
    // Set only once the lock has succeeded, because the destructor takes it as the sign that there
    // is something to unlock.
    _texture = texture;
    // Nearest is the fallback if the mode cannot be read; any other mode is treated as smooth.
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &scale);
    _view = PixelView{static_cast<const uint8_t*>(pixels), pitch, w, h, false,
                      scale != SDL_ScaleModeNearest};
}

// Ends the lock, after which pointers taken from the view must no longer be used. Copying is
// disabled, so a lock is released only once.
TextureReader::~TextureReader() {
    if (_texture != nullptr) {
        SDL_UnlockTexture(_texture);
    }
}

}  // namespace Tesk::Sdl
