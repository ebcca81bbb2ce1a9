#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "engine/harness/Harness.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/DrawCanvas.h"

namespace Tesk::Bench {

/// The shipped content tables, for the scene a benchmark builds; none when they do not load
/// (the scene then runs on its defaults).
inline std::unique_ptr<Configuration::Configs> ShippedTables() {
    auto loaded = Configuration::LoadConfigs(YATZY_SOURCE_ASSETS_DIR "/config");
    if (!loaded) {
        return nullptr;
    }
    auto tables = std::make_unique<Configuration::Configs>(std::move(loaded).Value());
    return tables;
}

/// Frame times in milliseconds as a benchmark's counters: mean, p95 and the worst frame.
inline void ReportFrames(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    const size_t p95 = std::min(samples.size() - 1, samples.size() * 95 / 100);
    state.counters["mean_ms"] =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    state.counters["p95_ms"] = samples[p95];
    state.counters["max_ms"] = samples.back();
}

/// Times `frame` (which draws one frame and returns its milliseconds) once per benchmark
/// iteration and reports the frames.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame&& frame) {
    std::vector<double> samples;
    for (auto _ : state) {
        samples.push_back(frame());
    }
    ReportFrames(state, std::move(samples));
}

/// One frame as the game draws it: the engine's step, the walk and the renderer's work, then
/// the present; its time in milliseconds.
inline double TimedFrame(Engine::Harness& harness, Engine::IRenderer& canvas,
                         SDL_Renderer* native) {
    const auto start = std::chrono::steady_clock::now();
    harness.Step(1.0f / 60.0f);
    UI::DrawCanvas(harness.GetWorld(), canvas);
    SDL_RenderPresent(native);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// Five die values that keep changing roll after roll, from the counter `next`.
inline std::array<int32_t, 5> CycleValues(int32_t& next) {
    std::array<int32_t, 5> values{};
    for (int32_t& v : values) {
        v = 1 + (next++ % 6);
    }
    return values;
}

}  // namespace Tesk::Bench
