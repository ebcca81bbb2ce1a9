#include "engine/services/WallClock.h"

#include <chrono>
#include <cmath>

#include "engine/time/Clock.h"

namespace Tesk::Engine {

double SystemWallClock::Now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

WallClock::WallClock(const Clock& clock, std::unique_ptr<IWallClock> source)
    : _clock(clock), _source(source ? std::move(source) : std::make_unique<SystemWallClock>()) {}

double WallClock::Now() const {
    if (_setTo) {
        return *_setTo + (_clock.RealtimeSinceStartup() - _setAtRealtime);
    }
    return _source->Now();
}

void WallClock::Set(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    _setTo = seconds;
    _setAtRealtime = _clock.RealtimeSinceStartup();
}

void WallClock::Advance(double seconds) {
    Set(Now() + seconds);
}

}  // namespace Tesk::Engine
