#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tesk::SoundGen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Mono samples at kSampleRate, nominally within [-1, 1]. Kept in double until the WAV is
/// written so that long chains of filters do not gather rounding noise.
using Buffer = std::vector<double>;

std::size_t SamplesFor(double seconds);
double SecondsOf(const Buffer& b);
double MidiToHz(double note);
double DbToGain(double db);

/// xoshiro256** seeded through SplitMix64. Our own generator rather than <random>'s
/// distributions, whose outputs differ between standard libraries: the sounds must come out
/// byte for byte the same on every build machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::array<std::uint64_t, 4> _s{};
};

/// Adds `src` times `gain` into `dst` from sample `offset` on, growing `dst` as needed.
void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain = 1.0);
/// The same with the offset in seconds, the unit every sound design below thinks in.
void MixAt(Buffer& dst, const Buffer& src, double seconds, double gain = 1.0);
void Scale(Buffer& b, double gain);
double Peak(const Buffer& b);
/// Linear ramps at both ends; a clip that starts or stops off zero clicks on a phone speaker.
void Fade(Buffer& b, double fadeInSeconds, double fadeOutSeconds);
/// Scales so that the largest magnitude sits at `peakDb` dBFS; silence is left alone.
void NormalizeTo(Buffer& b, double peakDb);
/// Cuts the tail once it stays below `thresholdDb` relative to the peak, keeping at least
/// `minSeconds`; reverb tails otherwise leave long inaudible ends.
void TrimTail(Buffer& b, double thresholdDb, double minSeconds);
/// Soft saturation that keeps small signals linear.
double SoftClip(double x);

/// Second-order section (RBJ cookbook), transposed direct form II. Coefficients may change every
/// sample for sweeps; the state carries over.
class Biquad {
public:
    void SetLowPass(double hz, double q);
    void SetHighPass(double hz, double q);
    /// Band-pass with 0 dB gain at the centre.
    void SetBandPass(double hz, double q);
    double Process(double x);

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _z1 = 0.0, _z2 = 0.0;
};

Buffer LowPass(const Buffer& in, double hz, double q = 0.707);
Buffer HighPass(const Buffer& in, double hz, double q = 0.707);
Buffer BandPass(const Buffer& in, double hz, double q);

/// Schroeder-Moorer reverb with the classic parallel combs and series all-passes. `spread`
/// lengthens every delay a little so that two instances make a decorrelated stereo pair.
class Reverb {
public:
    Reverb(double roomSize, double damping, std::size_t spread = 0);
    double Process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos = 0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t pos = 0;
    };
    std::array<Comb, 8> _combs;
    std::array<AllPass, 4> _allPasses;
    double _feedback;
    double _damping;
};

/// Mixes a reverb of the clip back in, `wet` of it, and lengthens the clip by `tailSeconds`.
void AddReverb(Buffer& b, double wet, double roomSize, double damping, double tailSeconds);
/// Repeats the clip `repeats` times, each `delaySeconds` later and `feedback` times quieter.
void AddEcho(Buffer& b, double delaySeconds, double feedback, int repeats);

}  // namespace Tesk::SoundGen
