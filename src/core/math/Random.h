#pragma once

#include <array>
#include <cstdint>

namespace Tesk {

/// The one seedable source of randomness of a run (xoshiro256**). The owner passes it by
/// reference to whatever draws, so one seed reproduces a whole game on every platform: the
/// ranges are computed here, not by the standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EED5EEDULL) { Seed(seed); }

    void Seed(uint64_t seed);

    uint64_t NextU64();
    /// A uniform integer in [min, max); `min` when the range is empty.
    int32_t Range(int32_t min, int32_t max);
    /// A uniform float in [min, max], both ends reachable.
    float Range(float min, float max);
    /// A uniform float in [0, 1].
    float Value();

    /// The generator's whole state: a source set to a state it gave draws exactly what it
    /// would have drawn next (a match goes on after a restart from its saved sources).
    using StateWords = std::array<uint64_t, 4>;
    StateWords State() const { return {_s[0], _s[1], _s[2], _s[3]}; }
    /// False (and no change) for the all-zero state, from which the generator only draws 0.
    bool SetState(const StateWords& state);

private:
    uint64_t _s[4]{};
};

}  // namespace Tesk
