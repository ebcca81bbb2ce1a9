#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace Tesk::Bench {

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

}  // namespace Tesk::Bench
