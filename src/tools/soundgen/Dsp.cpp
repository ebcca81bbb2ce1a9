#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace Tesk::SoundGen {

std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

double SecondsOf(const Buffer& b) {
    return static_cast<double>(b.size()) / kSampleRate;
}

double MidiToHz(double note) {
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Rng::Rng(std::uint64_t seed) {
    for (auto& s : _s) {
        s = SplitMix(seed);
    }
}

std::uint64_t Rng::Next() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

double Rng::Uniform() {
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, double gain) {
    if (dst.size() < offset + src.size()) {
        dst.resize(offset + src.size(), 0.0);
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        dst[offset + i] += gain * src[i];
    }
}

void MixAt(Buffer& dst, const Buffer& src, double seconds, double gain) {
    MixInto(dst, src, SamplesFor(seconds), gain);
}

void Scale(Buffer& b, double gain) {
    for (double& x : b) {
        x *= gain;
    }
}

double Peak(const Buffer& b) {
    double peak = 0.0;
    for (double x : b) {
        peak = std::max(peak, std::abs(x));
    }
    return peak;
}

void Fade(Buffer& b, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = b.size();
    const std::size_t in = std::min(n, SamplesFor(fadeInSeconds));
    const std::size_t out = std::min(n, SamplesFor(fadeOutSeconds));
    for (std::size_t i = 0; i < in; ++i) {
        b[i] *= static_cast<double>(i) / static_cast<double>(in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        b[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
    }
}

void NormalizeTo(Buffer& b, double peakDb) {
    const double peak = Peak(b);
    if (peak > 0.0) {
        Scale(b, DbToGain(peakDb) / peak);
    }
}

void TrimTail(Buffer& b, double thresholdDb, double minSeconds) {
    const double limit = Peak(b) * DbToGain(thresholdDb);
    std::size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < limit) {
        --end;
    }
    b.resize(std::min(b.size(), std::max(end, SamplesFor(minSeconds))));
}

double SoftClip(double x) {
    return std::tanh(x);
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = a1 / a0;
    _a2 = a2 / a0;
}

namespace {

struct Angle {
    double cosw;
    double alpha;
};

Angle AngleFor(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

void Biquad::SetLowPass(double hz, double q) {
    const auto [c, a] = AngleFor(hz, q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetHighPass(double hz, double q) {
    const auto [c, a] = AngleFor(hz, q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::SetBandPass(double hz, double q) {
    const auto [c, a] = AngleFor(hz, q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

double Biquad::Process(double x) {
    const double y = _b0 * x + _z1;
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
}

namespace {

Buffer Filtered(const Buffer& in, Biquad f) {
    Buffer out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = f.Process(in[i]);
    }
    return out;
}

}  // namespace

Buffer LowPass(const Buffer& in, double hz, double q) {
    Biquad f;
    f.SetLowPass(hz, q);
    return Filtered(in, f);
}

Buffer HighPass(const Buffer& in, double hz, double q) {
    Biquad f;
    f.SetHighPass(hz, q);
    return Filtered(in, f);
}

Buffer BandPass(const Buffer& in, double hz, double q) {
    Biquad f;
    f.SetBandPass(hz, q);
    return Filtered(in, f);
}

namespace {

// Mutually prime delay lengths tuned for 44.1 kHz: they keep the echo density smooth.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356,
                                                     1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllPassLengths = {556, 441, 341, 225};

}  // namespace

Reverb::Reverb(double roomSize, double damping, std::size_t spread)
    : _feedback(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0)),
      _damping(0.4 * std::clamp(damping, 0.0, 1.0)) {
    for (std::size_t i = 0; i < _combs.size(); ++i) {
        _combs[i].line.assign(kCombLengths[i] + spread, 0.0);
    }
    for (std::size_t i = 0; i < _allPasses.size(); ++i) {
        _allPasses[i].line.assign(kAllPassLengths[i] + spread, 0.0);
    }
}

double Reverb::Process(double x) {
    const double in = 0.015 * x;
    double out = 0.0;
    for (Comb& c : _combs) {
        const double y = c.line[c.pos];
        c.store = y * (1.0 - _damping) + c.store * _damping;
        c.line[c.pos] = in + c.store * _feedback;
        c.pos = (c.pos + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : _allPasses) {
        const double delayed = a.line[a.pos];
        a.line[a.pos] = out + 0.5 * delayed;
        out = delayed - out;
        a.pos = (a.pos + 1) % a.line.size();
    }
    return out;
}

void AddReverb(Buffer& b, double wet, double roomSize, double damping, double tailSeconds) {
    b.resize(b.size() + SamplesFor(tailSeconds), 0.0);
    Reverb reverb(roomSize, damping);
    for (double& x : b) {
        x += wet * reverb.Process(x);
    }
}

void AddEcho(Buffer& b, double delaySeconds, double feedback, int repeats) {
    const Buffer dry = b;
    double gain = 1.0;
    for (int i = 1; i <= repeats; ++i) {
        gain *= feedback;
        MixAt(b, dry, delaySeconds * i, gain);
    }
}

}  // namespace Tesk::SoundGen
