#pragma once

#include <span>

#include "tools/soundgen/Dsp.h"

namespace Tesk::SoundGen {

enum class Wave { Sine, Triangle, Square, Saw };

/// Phase-accumulating oscillator. Square and saw get PolyBLEP-smoothed edges so that bright
/// waves do not alias into whistles at high pitch.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : _wave(wave), _phase(phase) {}
    double Next(double hz);

private:
    Wave _wave;
    double _phase;
};

/// Linear rise over `attack`, then an exponential fall with time constant `decay`.
double Percussive(double t, double attack, double decay);
/// Attack, exponential decay towards `sustain`, and a linear release from `length` on.
double Adsr(double t, double attack, double decay, double sustain, double release, double length);

/// A single voice whose pitch glides exponentially from `startHz` to `endHz`.
struct ToneSpec {
    double startHz = 440.0;
    double endHz = 440.0;
    double duration = 0.2;
    Wave wave = Wave::Sine;
    double attack = 0.003;
    double decay = 0.1;
    /// Seconds the glide takes; 0 glides over the whole duration.
    double glide = 0.0;
    /// Low-pass cut-off in Hz; 0 leaves the wave unfiltered.
    double cutoff = 0.0;
    double vibratoHz = 0.0;
    /// Vibrato depth in semitones.
    double vibratoDepth = 0.0;
};
Buffer Tone(const ToneSpec& spec);

/// Two-operator FM voice. Integer ratios give tuned, electric-piano timbres; non-integer ratios
/// give the inharmonic partials of bells and coins.
struct FmSpec {
    double hz = 440.0;
    double duration = 0.5;
    double ratio = 1.0;
    double index = 1.0;
    /// Time constant with which the modulation index (the brightness) dies away.
    double indexDecay = 0.2;
    double attack = 0.002;
    double decay = 0.3;
};
Buffer Fm(const FmSpec& spec);

/// An FM bell with the non-integer 3.5 ratio; `decay` is the ring's time constant.
Buffer Bell(double hz, double decay, double gain = 1.0);

/// Karplus-Strong string: a noise burst recirculating through a tuned, damped delay line.
/// `brightness` (0..1) sets both the pick and the loop filter; `sustain` (0..1) the loss.
Buffer Pluck(double hz, double duration, double brightness, double sustain, Rng& rng);

/// One resonance of a struck body: frequency ratio to the base, level and decay time.
struct Mode {
    double ratio;
    double gain;
    double decay;
};
/// Modal synthesis: damped sinusoids for the body plus a band-passed noise transient for the
/// strike itself. Wood, plastic and glass differ only in their modes.
Buffer Struck(double hz, std::span<const Mode> modes, double duration, double noiseGain,
              double noiseHz, Rng& rng);

/// Short wooden knock, like a block tapped with a knuckle.
Buffer Knock(double hz, double duration, Rng& rng);
/// Band-passed noise tick: switch contacts, key caps, ratchet teeth.
Buffer Click(double hz, double q, double duration, Rng& rng);
/// Filtered noise whose band moves from `startHz` to `endHz`: whooshes, paper, scratching.
/// `grain` (0..1) chops the noise into irregular bursts for a rough surface.
Buffer NoiseSweep(double startHz, double endHz, double q, double duration, double attack,
                  double grain, Rng& rng);
/// A small plastic die striking wood: bright randomised modes and a hard transient.
/// `force` (0..1) scales level and brightness.
Buffer DieHit(double force, Rng& rng);

}  // namespace Tesk::SoundGen
