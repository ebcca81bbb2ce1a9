/*
 * Computes the voices that the effects are layered from, sample by sample. Tone and Fm shape a
 * periodic signal with the Percussive envelope, Pluck feeds a noise burst round a delay loop, and
 * Struck sums decaying sines with an optional burst of filtered noise. Bell is a preset of Fm,
 * while Knock and DieHit choose modes for Struck. Noisy voices draw from the caller's Rng and
 * advance it, so what one call consumes decides the noise of the next.
 */
#include "tools/soundgen/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tesk::SoundGen {

namespace {

// Correction for a step at phase 0, spread over one sample either side.
double PolyBlep(double t, double dt) {
    // Just after the step. With dt = 0.01 and t = 0.005 the result is -0.25, which pulls a
    // square's +1 down to 0.75; half a sample before the step the mirror value of +0.25 lifts -1
    // to -0.75. A dt of 0 enters neither branch, so nothing is divided by it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double TimeOf(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

}  // namespace

double Oscillator::Next(double hz) {
    // Half a cycle per sample is the highest pitch the sample rate can carry, so higher
    // frequencies are held there and negative ones at 0.
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    // The output uses the phase from before the advance, so a new oscillator's first sample is at
    // its starting phase.
    const double p = _phase;
    _phase += dt;
    _phase -= std::floor(_phase);
    switch (_wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            // Starts at zero so that a note begins without a step.
            if (p < 0.25) {
                return 4.0 * p;
            }
            return p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0;
        case Wave::Square: {
            double v = p < 0.5 ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            // The falling edge sits at phase 0.5. Shifting by half a cycle moves it to 0, where
            // PolyBlep expects a step, and the correction is subtracted because this edge goes
            // down.
            const double half = p + 0.5 - std::floor(p + 0.5);
            return v - PolyBlep(half, dt);
        }
        case Wave::Saw:
            // The saw rises through the cycle and drops from 1 to -1 at the wrap, a falling step,
            // hence the subtraction.
            return 2.0 * p - 1.0 - PolyBlep(p, dt);
    }
    return 0.0;
}

double Percussive(double t, double attack, double decay) {
    // An attack of 0 skips this branch and its division, and the note starts at full level. Both
    // branches give 1 where they meet.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// Time stops at `length` for the attack and decay part, and the release then scales whatever level
// was reached. With an attack of 0.1 s and a length of 0.05 s the release starts from 0.5, not
// from the peak. `decay` is a time constant, while `release` is the full time down to zero.
double Adsr(double t, double attack, double decay, double sustain, double release, double length) {
    const double held = std::min(t, length);
    double level = held < attack ? held / attack
                                 : sustain + (1.0 - sustain) * std::exp(-(held - attack) / decay);
    if (t > length) {
        level *= std::max(0.0, 1.0 - (t - length) / release);
    }
    return level;
}

Buffer Tone(const ToneSpec& spec) {
    Buffer out(SamplesFor(spec.duration));
    Oscillator osc(spec.wave);
    Biquad filter;
    if (spec.cutoff > 0.0) {
        filter.SetLowPass(spec.cutoff, 0.707);
    }
    const double glide = spec.glide > 0.0 ? spec.glide : spec.duration;
    const double ratio = spec.endHz / spec.startHz;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // Interpolating by ratio makes the glide even in musical pitch: from 200 to 800 Hz the
        // halfway point is 400, not 500. The min holds the end pitch once the glide is over. Both
        // frequencies must be above zero.
        double hz = spec.startHz * std::pow(ratio, std::min(t, glide) / glide);
        if (spec.vibratoDepth > 0.0) {
            // Depth is in semitones, and dividing by 12 turns it into octaves for exp2.
            hz *= std::exp2(spec.vibratoDepth * std::sin(kTwoPi * spec.vibratoHz * t) / 12.0);
        }
        double v = osc.Next(hz);
        if (spec.cutoff > 0.0) {
            v = filter.Process(v);
        }
        out[i] = v * Percussive(t, spec.attack, spec.decay);
    }
    // The envelope only approaches zero, so a short fade closes the note; the quarter-length cap
    // keeps it from eating a very short one.
    Fade(out, 0.0, std::min(0.015, spec.duration / 4));
    return out;
}

Buffer Fm(const FmSpec& spec) {
    Buffer out(SamplesFor(spec.duration));
    double carrier = 0.0;
    double modulator = 0.0;
    const double dc = spec.hz / kSampleRate;
    const double dm = spec.hz * spec.ratio / kSampleRate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The index decays apart from the loudness, so the sidebands die away and the note mellows
        // towards a plain sine as it rings.
        const double index = spec.index * std::exp(-t / spec.indexDecay);
        out[i] = std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)) *
                 Percussive(t, spec.attack, spec.decay);
        // Phases count cycles and are wrapped at 1, which keeps them small and precise on long
        // notes.
        carrier += dc;
        carrier -= std::floor(carrier);
        modulator += dm;
        modulator -= std::floor(modulator);
    }
    Fade(out, 0.0, std::min(0.015, spec.duration / 4));
    return out;
}

Buffer Bell(double hz, double decay, double gain) {
    // A ratio of 3.5 puts sidebands at 2.5 and 4.5 times the pitch, off the harmonic series, which
    // gives the metallic sound.
    Buffer out = Fm({.hz = hz,
                     .duration = decay * 3.0,
                     .ratio = 3.5,
                     .index = 1.5,
                     .indexDecay = 0.13,
                     .attack = 0.001,
                     .decay = decay});
    Scale(out, gain);
    return out;
}

Buffer Pluck(double hz, double duration, double brightness, double sustain, Rng& rng) {
    Buffer out(SamplesFor(duration));
    // The loop averages neighbouring samples by this weight: 0.1 at full brightness keeps the
    // highs, 0.5 at none damps them fastest.
    const double blend = 0.5 - 0.4 * std::clamp(brightness, 0.0, 1.0);
    const double loss = 0.985 + 0.0145 * std::clamp(sustain, 0.0, 1.0);
    // The loop filter delays by about `blend` samples, so the line is shortened to match.
    const double delay = std::max(2.0, kSampleRate / hz - blend);
    const std::size_t size = static_cast<std::size_t>(std::ceil(delay)) + 3;
    std::vector<double> line(size, 0.0);
    const std::size_t burst = static_cast<std::size_t>(std::lround(kSampleRate / hz));
    const double pick = 0.15 + 0.8 * brightness;
    double picked = 0.0;
    std::size_t write = 0;
    auto read = [&](double d) {
        // Adding `size` keeps the position positive before the remainder is taken. The fraction
        // lets the string be tuned between whole samples.
        const double pos = static_cast<double>(write + size) - d;
        const double base = std::floor(pos);
        const double frac = pos - base;
        const std::size_t i0 = static_cast<std::size_t>(base) % size;
        const std::size_t i1 = (i0 + 1) % size;
        return line[i0] * (1.0 - frac) + line[i1] * frac;
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        double excitation = 0.0;
        // Noise feeds the string for one period only, smoothed by a one-pole filter so that a
        // lower brightness gives a softer pick. After that the loop sustains itself.
        if (i < burst) {
            picked += pick * (rng.Bipolar() - picked);
            excitation = picked;
        }
        const double y =
            excitation + loss * ((1.0 - blend) * read(delay) + blend * read(delay + 1.0));
        line[write] = y;
        write = (write + 1) % size;
        out[i] = y;
    }
    // Any constant offset in the burst goes round the loop with little loss, so it is filtered out
    // before the fade brings the end to zero.
    out = HighPass(out, 40.0);
    Fade(out, 0.0, std::min(0.02, duration / 4));
    return out;
}

Buffer Struck(double hz, std::span<const Mode> modes, double duration, double noiseGain,
              double noiseHz, Rng& rng) {
    Buffer out(SamplesFor(duration));
    for (const Mode& m : modes) {
        const double f = hz * m.ratio;
        // Partials close to half the sample rate, above 19845 Hz, are dropped rather than risk
        // folding back as false tones.
        if (f >= 0.45 * kSampleRate) {
            continue;
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            out[i] += m.gain * std::sin(kTwoPi * f * t) * std::exp(-t / m.decay);
        }
    }
    // With no noise the generator is left untouched, so switching a strike's noise on shifts the
    // draws of whatever follows. The burst dies with a 2.5 ms constant, and so marks only the
    // impact.
    if (noiseGain > 0.0) {
        Biquad band;
        band.SetBandPass(noiseHz, 1.2);
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += noiseGain * band.Process(rng.Bipolar()) * std::exp(-TimeOf(i) / 0.0025);
        }
    }
    return out;
}

Buffer Knock(double hz, double duration, Rng& rng) {
    // A wooden block's first bending modes sit near 1 : 2.6 : 4.2 and die fast.
    static constexpr std::array<Mode, 3> kWood = {
        {{1.0, 1.0, 0.030}, {2.57, 0.35, 0.014}, {4.21, 0.15, 0.007}}};
    return Struck(hz, kWood, duration, 0.5, 2600.0, rng);
}

Buffer Click(double hz, double q, double duration, Rng& rng) {
    Buffer out(SamplesFor(duration));
    Biquad band;
    band.SetBandPass(hz, q);
    // A fifth of the length brings the noise down to under 1% (e^-5) by the end, so no fade is
    // needed.
    const double decay = duration / 5.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = band.Process(rng.Bipolar()) * std::exp(-TimeOf(i) / decay);
    }
    return out;
}

Buffer NoiseSweep(double startHz, double endHz, double q, double duration, double attack,
                  double grain, Rng& rng) {
    Buffer out(SamplesFor(duration));
    Biquad band;
    double level = 1.0;
    double target = 1.0;
    std::size_t hold = 0;
    // One-pole smoothing with a 0.8 ms time constant, so the jumps in grain level do not click.
    const double smooth = 1.0 - std::exp(-1.0 / (0.0008 * kSampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double x = t / duration;
        band.SetBandPass(startHz * std::pow(endHz / startHz, x), q);
        // The level takes a new target every 2 to 8 ms; a grain of 0.85 picks one between 0.15 and
        // 1. The shortest hold is still dozens of samples, which matters because the unsigned
        // counter is decremented straight afterwards and would wrap from 0.
        if (hold == 0) {
            target = 1.0 - grain * rng.Uniform();
            hold = SamplesFor(rng.Range(0.002, 0.008));
        }
        --hold;
        level += smooth * (target - level);
        // Rises linearly, then falls to zero at `duration`, so `attack` must be the shorter of the
        // two.
        const double env =
            t < attack ? t / attack : std::pow(1.0 - (t - attack) / (duration - attack), 1.5);
        out[i] = band.Process(rng.Bipolar()) * env * level;
    }
    return out;
}

Buffer DieHit(double force, Rng& rng) {
    const double f = std::clamp(force, 0.05, 1.0);
    // Harder hits are pitched higher: the factor runs from 0.865 at the lowest force to 1.15 at
    // full force.
    const double base = rng.Range(2300.0, 3600.0) * (0.85 + 0.3 * f);
    // Braced initialisers are evaluated left to right, so these draws have a fixed order.
    const std::array<Mode, 4> plastic = {{{1.0, 1.0, rng.Range(0.005, 0.010)},
                                          {rng.Range(1.4, 1.7), 0.6, 0.006},
                                          {rng.Range(2.1, 2.6), 0.4, 0.004},
                                          {rng.Range(3.0, 3.6), 0.25, 0.003}}};
    Buffer out = Struck(base, plastic, 0.05, 0.9 * f, 5200.0, rng);
    // The table answers each strike with a low, short thump.
    static constexpr std::array<Mode, 2> kTable = {{{1.0, 1.0, 0.018}, {2.3, 0.35, 0.008}}};
    MixInto(out, Struck(rng.Range(220.0, 340.0), kTable, 0.05, 0.0, 1000.0, rng), 0, 0.6 * f);
    // The noise and the table thump already carry f, so this makes them follow its square: at half
    // force the noise gain is 0.225 against 0.9 at full, while the plastic modes only halve. Soft
    // hits are therefore duller as well as quieter.
    Scale(out, f);
    return out;
}

}  // namespace Tesk::SoundGen
