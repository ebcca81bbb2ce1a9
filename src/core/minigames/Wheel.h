#pragma once

#include <array>
#include <cstdint>

namespace Tesk {
class Random;
}

/// The prize wheel's rules: sixteen equally likely slices of gold, the turn that lands the
/// drawn slice under the pointer, and the pointer's tick as the slices' pegs pass it.
namespace Tesk::MiniGames::Wheel {

inline constexpr int32_t kSlices = 16;
inline constexpr double kSliceDegrees = 360.0 / kSlices;
/// The gold of each slice, slice 0 first; slice i sits i × 22.5° anticlockwise from the top
/// of the wheel at rest.
inline constexpr std::array<int32_t, kSlices> kPrizes = {
    2000, 500, 1000, 500, 1000, 250, 1000, 500, 1000, 250, 1000, 500, 1000, 250, 1000, 250};
/// How long a turn takes, and the whole turns it makes on top of reaching its slice.
inline constexpr float kTurnSeconds = 4.0f;
inline constexpr int32_t kExtraTurns = 2;
/// How long the result stays up before the wheel takes the next spin.
inline constexpr float kResultSeconds = 1.5f;

/// One spin's outcome.
struct Spin {
    int32_t Slice = 0;
    int32_t Prize = 0;
    bool operator==(const Spin&) const = default;
};

/// A spin: every slice equally likely.
Spin Draw(Random& random);

/// The absolute angle (degrees about the axis facing the player, anticlockwise positive) a
/// turn to `slice` ends at: −(slice × 22.5° + 720°), so it always turns clockwise past two
/// whole turns from any resting angle in 0°..360°.
double TargetAngle(int32_t slice);

/// `degrees` brought into [0, 360).
double Normalized(double degrees);

/// The slice under the pointer (at the top) when the wheel stands at `degrees`: each slice
/// spans ±11.25° about its centre.
int32_t SliceAt(double degrees);

/// The pointer: kicked up when a peg passes it, falling back at a steady speed.
struct Pointer {
    /// Degrees anticlockwise about its pivot above the tip: a peg of the clockwise-turning
    /// wheel pushes the tip the way the rim moves, up to `kKick`.
    double Angle = 0.0;
    /// The wheel has stopped: the pointer settles to rest and takes no more kicks.
    bool Settling = false;
};
inline constexpr double kKick = 45.0;
/// How fast the pointer falls back (half a degree a frame at 60 frames a second).
inline constexpr double kFallDegreesPerSecond = 30.0;
/// Where in each 22.5° step (of the wheel's angle) a peg holds the pointer up.
inline constexpr double kPegFrom = 10.0;

/// One frame of the pointer while the wheel turns or the pointer settles: with the wheel at
/// `wheelDegrees`, a peg holds it at `kKick` while the angle within its 22.5° step is past
/// `kPegFrom` (unless settling); otherwise it falls back by `seconds` × the fall speed, and a
/// settling pointer that has reached rest stops settling.
void StepPointer(Pointer& pointer, double wheelDegrees, double seconds);

}  // namespace Tesk::MiniGames::Wheel
