#pragma once

#include <cstdint>

namespace Tesk::Engine {

/// The one simulated clock of a run. The frame loop advances it once per frame by the frame's
/// duration; everything that waits (delayed calls, sequences, tweens) reads it instead of the
/// wall clock, so tests control time by stepping frames.
///
/// Game time runs at `TimeScale` and each frame's share of it is capped by
/// `MaximumDeltaTime`, so a long stall does not make the game jump; unscaled and real time
/// follow the frames as fed.
class Clock {
public:
    /// Seconds of game time of the current frame (scaled, capped).
    float DeltaTime() const { return _deltaTime; }
    /// Seconds of the current frame, ignoring the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Game time since the start of the run, in seconds.
    double Time() const { return _time; }
    /// Unscaled time since the start of the run, in seconds.
    double UnscaledTime() const { return _unscaledTime; }
    /// Seconds since start-up as fed by the frame loop, whatever the time scale.
    double RealtimeSinceStartup() const { return _realtime; }
    /// Frames stepped so far; the current frame's number while it runs.
    int64_t FrameCount() const { return _frameCount; }

    /// Speed of game time: 1 normal, 0 paused.
    float TimeScale() const { return _timeScale; }
    /// Sets the speed of game time; negative values are taken as 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    /// The most game time a single frame may carry.
    float MaximumDeltaTime = 1.0f / 3.0f;
    /// The frame rate the platform loop is asked to run at; -1 leaves it to the platform.
    int32_t TargetFrameRate = -1;

    /// Starts a new frame that lasted `frameSeconds` (negative is taken as 0).
    void Advance(float frameSeconds);

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _realtime = 0.0;
    int64_t _frameCount = 0;
    float _timeScale = 1.0f;
};

}  // namespace Tesk::Engine
