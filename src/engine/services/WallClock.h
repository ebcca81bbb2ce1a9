#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/cooldown/ElapsedTrack.h"

namespace Tesk::Engine {

class Clock;

/// Real time that the player cannot move: seconds since the machine started, and which start.
struct BootTime {
    std::string Boot;
    double Seconds = 0.0;
};

/// The calendar time of the platform, in seconds since 1970-01-01 00:00 UTC, and its boot
/// clock where it has one.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual double Now() const = 0;
    virtual std::optional<BootTime> SinceBoot() const { return std::nullopt; }
};

/// The system's clocks: the calendar, and on Linux the boot clock (`CLOCK_BOOTTIME`, which
/// counts suspended time too) with the kernel's identity of this boot.
class SystemWallClock : public IWallClock {
public:
    SystemWallClock();
    double Now() const override;
    std::optional<BootTime> SinceBoot() const override;

private:
    std::string _boot;
};

/// The calendar time the game sees: real cooldowns (the hourly gift, the mini-games) are
/// measured on it. It reads its source (the system's clock unless another is given) until it
/// is set; from then on it runs on from the value set with the engine's real time, so a test
/// or a scripted run that steps simulated frames sees exactly the seconds it stepped. A set
/// clock has a boot clock of its own run: `Set` moves only the calendar (the player changing
/// the clock), `Advance` forward is time passing.
class WallClock {
public:
    WallClock(const Clock& clock, std::unique_ptr<IWallClock> source);

    /// Seconds since 1970-01-01 00:00 UTC.
    double Now() const;
    /// Both clocks at once, as cooldowns read them.
    Cooldown::Reading Read() const;
    /// Makes it read `seconds` now, as when the player sets the clock: no real time passes.
    /// A value that is not finite is ignored.
    void Set(double seconds);
    /// Moves it by `seconds`: forward as if that much time had passed (the boot clock goes on
    /// too), backwards as a clock turned back.
    void Advance(double seconds);
    /// Whether it was set, rather than following its source.
    bool IsSet() const { return _setTo.has_value(); }

private:
    const Clock& _clock;
    std::unique_ptr<IWallClock> _source;
    std::optional<double> _setTo;
    double _setAtRealtime = 0.0;
    /// The boot clock of a set clock: its own run's identity and the time advanced.
    std::string _runBoot;
    double _advanced = 0.0;
};

}  // namespace Tesk::Engine
