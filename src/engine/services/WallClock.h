#pragma once

#include <memory>
#include <optional>

namespace Tesk::Engine {

class Clock;

/// The calendar time of the platform, in seconds since 1970-01-01 00:00 UTC.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual double Now() const = 0;
};

/// The system's clock.
class SystemWallClock : public IWallClock {
public:
    double Now() const override;
};

/// The calendar time the game sees: real cooldowns (the hourly gift, the mini-games) are
/// measured on it. It reads its source (the system's clock unless another is given) until it
/// is set; from then on it runs on from the value set with the engine's real time, so a test
/// or a scripted run that steps simulated frames sees exactly the seconds it stepped.
class WallClock {
public:
    WallClock(const Clock& clock, std::unique_ptr<IWallClock> source);

    /// Seconds since 1970-01-01 00:00 UTC.
    double Now() const;
    /// Makes it read `seconds` now; a value that is not finite is ignored.
    void Set(double seconds);
    /// Moves it by `seconds` (backwards when negative), as if that much time had passed.
    void Advance(double seconds);
    /// Whether it was set, rather than following its source.
    bool IsSet() const { return _setTo.has_value(); }

private:
    const Clock& _clock;
    std::unique_ptr<IWallClock> _source;
    std::optional<double> _setTo;
    double _setAtRealtime = 0.0;
};

}  // namespace Tesk::Engine
