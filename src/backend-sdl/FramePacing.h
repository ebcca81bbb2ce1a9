#pragma once

#include <optional>

namespace Tesk::Sdl {

/// What the window's loop knows after a frame, to decide how soon the next one comes.
struct FrameFacts {
    /// The frame's picture differs from the one before.
    bool Changed = true;
    /// Every picture asked for has arrived.
    bool Complete = true;
    /// `Engine::SecondsUntilNextDue`: 0 while the game's own motion plays.
    double Due = 0.0;
    /// `Engine::AmbientMotion`: breathing, pulses, turning lights.
    bool Ambient = false;
    /// Real seconds since the player last did anything (a press, a key, a move).
    double SinceInput = 1.0e9;
    /// Real seconds the frame has taken so far.
    double Spent = 0.0;
    /// Seconds from one ambient frame to the next (`AmbientPace::Interval`).
    double AmbientInterval = 0.05;
};

/// The rate ambient motion is drawn at: up to 20 frames a second, enough for a breath, a
/// pulse or a turning light to look smooth, and fewer where a frame costs so much (a large
/// window, a GL that runs on the CPU) that they would take more than 3 % of a core. Frames
/// are fed the CPU time the whole process spent on them, smoothed over a few frames.
class AmbientPace {
public:
    static constexpr double kMostFramesPerSecond = 20.0;
    static constexpr double kFewestFramesPerSecond = 4.0;
    static constexpr double kShareOfACore = 0.03;

    /// An ambient frame took `cpuSeconds` of the process's CPU time.
    void Note(double cpuSeconds);
    /// Seconds from one ambient frame to the next.
    double Interval() const;

private:
    double _cost = 0.0;
    bool _noted = false;
};
/// How long after the player's last input the full rate holds: whatever answers a touch
/// (a press's look, a swipe's glide) is not drawn at the ambient rate.
inline constexpr double kInputGraceSeconds = 0.5;
/// The longest an idle window sleeps without input: work that is polled rather than scheduled
/// (a load finishing on a worker thread) is still noticed this soon.
inline constexpr double kIdlePollSeconds = 0.1;

/// How long the loop may sleep (waking early for input) before the next frame: none while
/// the game's own motion plays or art is on its way, then the loop keeps its full rate. When
/// only ambient motion plays, the next ambient frame or the next thing due, whichever comes
/// first, so timed work still runs on time; when nothing changed, until something is due.
std::optional<double> IdleWait(const FrameFacts& frame);

}  // namespace Tesk::Sdl
