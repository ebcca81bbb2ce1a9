#include "backend-sdl/FramePacing.h"

#include <algorithm>

namespace Tesk::Sdl {

void AmbientPace::Note(double cpuSeconds) {
    const double cost = std::max(cpuSeconds, 0.0);
    // One slow frame (a texture made, the scheduler's whim) must not halve the rate at once.
    _cost = _noted ? _cost + (cost - _cost) * 0.25 : cost;
    _noted = true;
}

double AmbientPace::Interval() const {
    return std::clamp(_cost / kShareOfACore, 1.0 / kMostFramesPerSecond,
                      1.0 / kFewestFramesPerSecond);
}

std::optional<double> IdleWait(const FrameFacts& frame) {
    if (!frame.Complete || frame.Due <= 0.0) {
        return std::nullopt;
    }
    if (frame.Ambient) {
        if (frame.SinceInput < kInputGraceSeconds) {
            return std::nullopt;
        }
        return std::clamp(std::min(frame.Due, frame.AmbientInterval - frame.Spent), 0.0,
                          1.0 / AmbientPace::kFewestFramesPerSecond);
    }
    if (frame.Changed) {
        return std::nullopt;
    }
    return std::min(frame.Due, kIdlePollSeconds);
}

}  // namespace Tesk::Sdl
