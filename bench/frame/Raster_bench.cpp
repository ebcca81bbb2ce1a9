// Our triangle filler on one turned die of the match (132 pixels a side, as the player's cup
// shows it at 1080x1920) in a skin's atlas: the vector loops, the plain ones, and the die
// filled from 2 x 2 samples. Counter `per_pixel` is the time of one pixel the die covers.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "backend-sdl/MeshDrawer.h"
#include "backend-sdl/SoftwareRaster.h"
#include "engine/render/MeshRenderer.h"

namespace Tesk::Sdl {
namespace {

struct DieScene {
    SDL_Surface* Target = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    RasterImage Atlas{384, 256, Engine::MakeDieAtlas(128)};
    std::vector<SDL_Vertex> Vertices;
    SDL_Rect Clip{0, 0, 1080, 1920};
    int64_t Covered = 0;

    DieScene() {
        Engine::MeshDraw die;
        die.Shape = Engine::MakeDieMesh(132.0f, 132.0f * 0.14f);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), Engine::Vec3(540.0f, 400.0f, 0.0f));
        m = glm::rotate(m, glm::radians(25.0f), Engine::Vec3(1.0f, 0.0f, 0.0f));
        die.Model = glm::rotate(m, glm::radians(-35.0f), Engine::Vec3(0.0f, 1.0f, 0.0f));
        ProjectMesh(die, {}, Letterbox::Fit({1080, 1920}, 1080, 1920), Vertices);
        // The pixels the die covers: those it changes on a background it cannot draw.
        SDL_FillRect(Target, nullptr, 0x00FF00FFu);
        RasterTriangles(*Target, Clip, Vertices, Atlas);
        const auto* p = static_cast<const uint32_t*>(Target->pixels);
        for (int i = 0; i < 1080 * 1920; ++i) {
            Covered += (p[i] & 0xFFFFFFu) != 0xFF00FFu ? 1 : 0;
        }
    }
    ~DieScene() { SDL_FreeSurface(Target); }
    DieScene(const DieScene&) = delete;
    DieScene& operator=(const DieScene&) = delete;
};

void Fill(benchmark::State& state, RasterStyle style) {
    DieScene scene;
    for (auto _ : state) {
        RasterTriangles(*scene.Target, scene.Clip, scene.Vertices, scene.Atlas, style);
        benchmark::ClobberMemory();
    }
    state.counters["per_pixel"] = benchmark::Counter(
        static_cast<double>(scene.Covered) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["triangles"] = static_cast<double>(scene.Vertices.size() / 3);
}

void BM_DieFillVector(benchmark::State& state) {
    Fill(state, {});
}
BENCHMARK(BM_DieFillVector);
void BM_DieFillPlain(benchmark::State& state) {
    Fill(state, {.ScalarOnly = true});
}
BENCHMARK(BM_DieFillPlain);
void BM_DieFillSupersampled(benchmark::State& state) {
    Fill(state, {.Supersample = true});
}
BENCHMARK(BM_DieFillSupersampled);

}  // namespace
}  // namespace Tesk::Sdl
