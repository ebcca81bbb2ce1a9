#include "engine/services/WallClock.h"

#include <time.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "engine/time/Clock.h"

namespace Tesk::Engine {

namespace {

std::string ReadBootId() {
#ifdef __linux__
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (file && std::getline(file, id) && !id.empty() && id.size() <= 64) {
        return id;
    }
#endif
    return {};
}

std::string NewRunId() {
    std::random_device device;
    char text[40];
    std::snprintf(text, sizeof text, "run-%08x%08x", device(), device());
    return text;
}

}  // namespace

SystemWallClock::SystemWallClock() : _boot(ReadBootId()) {}

std::optional<BootTime> SystemWallClock::SinceBoot() const {
#ifdef __linux__
    timespec now{};
    if (!_boot.empty() && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        return BootTime{_boot,
                        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9};
    }
#endif
    return std::nullopt;
}

double SystemWallClock::Now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

WallClock::WallClock(const Clock& clock, std::unique_ptr<IWallClock> source)
    : _clock(clock),
      _source(source ? std::move(source) : std::make_unique<SystemWallClock>()),
      _runBoot(NewRunId()) {}

Cooldown::Reading WallClock::Read() const {
    Cooldown::Reading reading;
    reading.Wall = Now();
    if (_setTo) {
        reading.Boot = _runBoot;
        reading.SinceBoot = _clock.RealtimeSinceStartup() + _advanced;
    } else if (const std::optional<BootTime> boot = _source->SinceBoot()) {
        reading.Boot = boot->Boot;
        reading.SinceBoot = boot->Seconds;
    }
    return reading;
}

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
    if (seconds > 0.0 && std::isfinite(seconds)) {
        _advanced += seconds;
    }
    Set(Now() + seconds);
}

}  // namespace Tesk::Engine
