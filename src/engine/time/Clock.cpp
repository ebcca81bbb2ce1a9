#include "engine/time/Clock.h"

#include <algorithm>

namespace Tesk::Engine {

void Clock::Advance(float frameSeconds) {
    const float dt = std::max(frameSeconds, 0.0f);
    _unscaledDeltaTime = dt;
    _deltaTime = std::min(dt, MaximumDeltaTime) * _timeScale;
    _time += _deltaTime;
    _unscaledTime += dt;
    _realtime += dt;
    ++_frameCount;
}

}  // namespace Tesk::Engine
