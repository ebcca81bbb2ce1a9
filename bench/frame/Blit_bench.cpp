// Our software blits against SDL's own for the same pictures onto a 1080x1920 RGB888 target:
// a tinted copy, a fading stretched one (a popup's card coming in), and a see-through fill (a
// shade). Counter `per_pixel` is the time of one target pixel.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "backend-sdl/SoftwareBlit.h"

namespace Tesk::Sdl {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Owns both surfaces and frees them in its destructor, which is why copying is deleted: a copy
// would free them twice. Each benchmark builds its own before the timed loop, so painting the
// picture is not measured.
struct Scene {
    SDL_Surface* Target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    // A card-like picture: opaque inside, a soft see-through rim.
    SDL_Surface* Picture =
        SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);

    Scene() {
        auto* p = static_cast<uint32_t*>(Picture->pixels);
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 512; ++x) {
                // Distance to the nearest border, 0 on the outermost pixels. Alpha climbs by 16 a
                // pixel, so a distance of 5 gives 80 and 15 gives 240; from 16 inwards it is 255.
                const int edge = std::min({x, y, 511 - x, 511 - y});
                const uint32_t alpha = edge >= 16 ? 255u : static_cast<uint32_t>(edge * 16);
                // Indexing by 512 relies on rows without padding, which holds for 512 pixels of 4
                // bytes. The colour is the same at every alpha, not premultiplied.
                p[y * 512 + x] = (alpha << 24) | 0xF5F0E6u;
            }
        }
        SDL_FillRect(Target, nullptr, 0x1E4D2Bu);
    }
    ~Scene() {
        SDL_FreeSurface(Picture);
        SDL_FreeSurface(Target);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Dereferenced without a test, so Target must keep a format that TargetOf accepts. This and
    // From hand out views of the surfaces, to be used only while the Scene lives.
    PixelTarget To() const { return *TargetOf(*Target); }
    PixelView From(bool smooth) const {
        return {
            static_cast<const uint8_t*>(Picture->pixels), Picture->pitch, 512, 512, false, smooth};
    }
};

// The time one target pixel takes, shown in seconds with a unit prefix ("1.6n").
void Count(benchmark::State& state, int64_t pixels) {
    // kIsRate divides the total pixels by the elapsed seconds and kInvert turns that over. For
    // example, 1000 iterations of 262,144 pixels in 0.42 s give about 1.6e-9 s, shown as 1.6n.
    state.counters["per_pixel"] =
        benchmark::Counter(static_cast<double>(pixels) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const SDL_Rect kWhole{0, 0, 512, 512};
// Lies wholly inside the 1080x1920 target (right edge 980, bottom 1700), so nothing is clipped and
// w * h is the true number of pixels drawn.
const SDL_Rect kStretched{100, 200, 880, 1500};

void BM_TintedCopyOurs(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        BlitPicture(scene.To(), {0, 0, kWidth, kHeight}, scene.From(false), kWhole,
                    {200, 200, 512, 512}, {200, 180, 255, 255}, BlitMode::Blend);
    }
    Count(state, 512 * 512);
}
BENCHMARK(BM_TintedCopyOurs);

void BM_TintedCopySdl(benchmark::State& state) {
    Scene scene;
    // Blend mode and tint stay with the surface, so they are set once, outside the timing. They
    // match the 200, 180, 255 tint of BM_TintedCopyOurs.
    SDL_SetSurfaceBlendMode(scene.Picture, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(scene.Picture, 200, 180, 255);
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so each
        // pass starts from a new one.
        SDL_Rect at{200, 200, 512, 512};
        SDL_BlitSurface(scene.Picture, nullptr, scene.Target, &at);
    }
    Count(state, 512 * 512);
}
BENCHMARK(BM_TintedCopySdl);

void BM_FadingStretchOurs(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // The source leaves out the 16-pixel rim, so each pixel in it is opaque and the
        // see-through effect comes from the tint's alpha of 90, about 35%.
        BlitPicture(scene.To(), {0, 0, kWidth, kHeight}, scene.From(true), {16, 16, 480, 480},
                    kStretched, {255, 255, 255, 90}, BlitMode::Blend);
    }
    Count(state, int64_t{kStretched.w} * kStretched.h);
}
BENCHMARK(BM_FadingStretchOurs);

// What the software renderer did for it: the linear stretch of a faded texture.
void BM_FadingStretchSdl(benchmark::State& state) {
    Scene scene;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(scene.Target);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, scene.Picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(texture, 90);
    const SDL_Rect source{16, 16, 480, 480};
    for (auto _ : state) {
        SDL_RenderCopy(renderer, texture, &source, &kStretched);
        // SDL may queue render commands; the flush makes the drawing happen inside the timed loop.
        SDL_RenderFlush(renderer);
    }
    // The texture goes before its renderer, which would free it too, and both go before the Scene
    // frees the surface they draw on.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    Count(state, int64_t{kStretched.w} * kStretched.h);
}
BENCHMARK(BM_FadingStretchSdl);

void BM_ShadeOurs(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // Black at alpha 150 covers about 59% of what lies beneath, over all 2,073,600 pixels.
        BlendFill(scene.To(), {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, {0, 0, 0, 150});
    }
    Count(state, int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_ShadeOurs);

void BM_ShadeSdl(benchmark::State& state) {
    Scene scene;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(scene.Target);
    // A renderer's draw blend mode starts as none, and the fill would then overwrite the target
    // and ignore the alpha of 150.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 150);
    for (auto _ : state) {
        SDL_RenderFillRect(renderer, nullptr);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    Count(state, int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_ShadeSdl);

}  // namespace
}  // namespace Tesk::Sdl
