#include "core/minigames/Wheel.h"

#include <algorithm>
#include <cmath>

#include "core/math/Random.h"

namespace Tesk::MiniGames::Wheel {

Spin Draw(Random& random) {
    const int32_t slice = random.Range(0, kSlices);
    return {slice, kPrizes[static_cast<size_t>(slice)]};
}

double TargetAngle(int32_t slice) {
    return -(static_cast<double>(slice) * kSliceDegrees + 360.0 * kExtraTurns);
}

double Normalized(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    const double positive = wrapped < 0.0 ? wrapped + 360.0 : wrapped;
    // fmod of a value just below a multiple of 360 can round up to 360 itself.
    return positive >= 360.0 ? 0.0 : positive;
}

int32_t SliceAt(double degrees) {
    // The wheel turned by w brings the slice whose centre sits at −w under the pointer.
    const double under = Normalized(-degrees);
    const auto step =
        static_cast<int32_t>(std::floor((under + kSliceDegrees / 2.0) / kSliceDegrees));
    return step % kSlices;
}

void StepPointer(Pointer& pointer, double wheelDegrees, double seconds) {
    if (!pointer.Settling && std::fmod(Normalized(wheelDegrees), kSliceDegrees) > kPegFrom) {
        pointer.Angle = kKick;
    }
    if (pointer.Angle > 0.0) {
        pointer.Angle = std::max(0.0, pointer.Angle - kFallDegreesPerSecond * seconds);
    } else {
        pointer.Settling = false;
    }
}

}  // namespace Tesk::MiniGames::Wheel
