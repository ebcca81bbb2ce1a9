#include "tools/soundgen/Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/soundgen/Instruments.h"

namespace Tesk::SoundGen {

namespace {

constexpr double kBpm = 96.0;
constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;
constexpr double kBeat = 60.0 / kBpm;

std::size_t LoopLength() {
    return SamplesFor(kBars * kBeatsPerBar * kBeat);
}

double ParseNumber(std::string_view text) {
    const std::string s(text);
    std::size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(s, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != s.size() || !(value > 0.0)) {
        throw std::invalid_argument("bad note length: " + s);
    }
    return value;
}

double ParsePitch(std::string_view name) {
    static constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad note: " + std::string(name));
    }
    int semitone = kSemitones[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        throw std::invalid_argument("bad note: " + std::string(name));
    }
    return 12.0 * (name[at] - '0' + 1) + semitone;
}

}  // namespace

std::vector<NoteEvent> ParsePart(std::string_view text) {
    std::vector<NoteEvent> notes;
    double beat = 0.0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \n|", pos);
        if (start == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(" \n|", start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view token = text.substr(start, end - start);
        pos = end;
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            throw std::invalid_argument("note without length: " + std::string(token));
        }
        const double beats = ParseNumber(token.substr(colon + 1));
        const std::string_view pitch = token.substr(0, colon);
        if (pitch != "-") {
            notes.push_back({beat, beats, ParsePitch(pitch)});
        }
        beat += beats;
    }
    return notes;
}

namespace {

/// Adds `src` into the loop at `offset`; whatever runs past the end comes in again at the start.
void MixWrapped(Buffer& loop, const Buffer& src, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        loop[(offset + i) % loop.size()] += gain * src[i];
    }
}

std::size_t SampleOfBeat(double beat) {
    return SamplesFor(beat * kBeat);
}

Buffer EPiano(double note, double seconds, double velocity) {
    const double hz = MidiToHz(note);
    constexpr double kRelease = 0.3;
    Buffer out(SamplesFor(seconds + kRelease));
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double index = 1.6 * velocity * std::exp(-t / 0.45) + 0.2;
        const double tine = 0.12 * std::exp(-t / 0.05) * std::sin(kTwoPi * 7.0 * carrier);
        out[i] = (std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)) + tine) *
                 Adsr(t, 0.004, 0.9, 0.35, kRelease, seconds) * velocity;
        carrier += hz / kSampleRate;
        carrier -= std::floor(carrier);
        modulator += hz / kSampleRate;
        modulator -= std::floor(modulator);
    }
    return out;
}

Buffer Pad(double note, double seconds) {
    constexpr double kRelease = 0.9;
    Buffer out(SamplesFor(seconds + kRelease));
    const double hz = MidiToHz(note);
    // Two saws a few cents apart beat slowly against each other: the warmth of a string pad.
    Oscillator a(Wave::Saw, 0.0);
    Oscillator b(Wave::Saw, 0.37);
    Biquad tone;
    tone.SetLowPass(950, 0.6);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = a.Next(hz * 1.0035) + b.Next(hz / 1.0035);
        out[i] = tone.Process(v) * Adsr(t, 0.5, 1.5, 0.7, kRelease, seconds);
    }
    return out;
}

Buffer Bass(double note, double seconds) {
    constexpr double kRelease = 0.12;
    Buffer out(SamplesFor(seconds + kRelease));
    const double hz = MidiToHz(note);
    Oscillator sine(Wave::Sine);
    Oscillator body(Wave::Triangle);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double v = sine.Next(hz) + 0.35 * body.Next(2.0 * hz);
        out[i] = SoftClip(1.4 * v) * Adsr(t, 0.01, 0.5, 0.55, kRelease, seconds);
    }
    return out;
}

Buffer Kick() {
    return Tone({.startHz = 110,
                 .endHz = 45,
                 .duration = 0.35,
                 .attack = 0.002,
                 .decay = 0.11,
                 .glide = 0.12});
}

Buffer Shaker(Rng& rng) {
    Buffer out(SamplesFor(0.08));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = rng.Bipolar() * Percussive(static_cast<double>(i) / kSampleRate, 0.004, 0.016);
    }
    return HighPass(out, 6500);
}

struct Chord {
    double root;
    std::array<double, 4> tones;
};

// Voiced close together so that each change moves the pad by a step or two at most.
constexpr Chord kCmaj7 = {48, {60, 64, 67, 71}};
constexpr Chord kAm7 = {45, {60, 64, 67, 69}};
constexpr Chord kFmaj7 = {41, {60, 64, 65, 69}};
constexpr Chord kG = {43, {59, 62, 67, 71}};
constexpr Chord kEm7 = {40, {59, 62, 64, 67}};
constexpr Chord kDm7 = {38, {60, 62, 65, 69}};
constexpr Chord kG7sus = {43, {60, 62, 65, 67}};

constexpr std::array<Chord, kBars> kChords = {kCmaj7, kAm7, kFmaj7, kG,    kCmaj7, kEm7,
                                              kFmaj7, kG,   kAm7,   kEm7,  kFmaj7, kCmaj7,
                                              kDm7,   kG,   kFmaj7, kG7sus};

constexpr std::string_view kMelody =
    "E5:1.5 D5:.5 C5:1 G4:1 | A4:1.5 C5:.5 E5:2 | F5:1 E5:.5 D5:.5 C5:1 A4:1 | B4:1.5 C5:.5 D5:2 |"
    "E5:1.5 G5:.5 E5:1 D5:1 | B4:1.5 D5:.5 G5:2 | A5:1 G5:.5 F5:.5 E5:1 C5:1 | D5:3 -:1 |"
    "C6:1 B5:.5 A5:.5 E5:2 | G5:1 E5:.5 D5:.5 B4:2 | A4:.5 C5:.5 F5:1 E5:1 C5:1 | E5:1.5 D5:.5 "
    "C5:2 |"
    "D5:1 F5:1 A5:1.5 G5:.5 | G5:1.5 F5:.5 D5:2 | C5:1 A4:1 C5:1 F5:1 | E5:1 D5:1 -:2";

// A track is one instrument's voice in the loop, placed in the stereo field with a reverb send.
struct Track {
    Buffer dry;
    double pan;
    double send;
};

Track NewTrack(double pan, double send) {
    return {Buffer(LoopLength(), 0.0), pan, send};
}

void RenderMelody(Track& track, Rng& rng) {
    for (const NoteEvent& n : ParsePart(kMelody)) {
        // A few milliseconds of looseness and uneven touch keep the line from sounding typed.
        const double beat = n.beat + rng.Range(-0.01, 0.01);
        const double velocity = rng.Range(0.75, 0.9) + (std::fmod(n.beat, 2.0) == 0.0 ? 0.1 : 0.0);
        MixWrapped(track.dry, EPiano(n.note, n.beats * kBeat * 0.95, velocity),
                   SampleOfBeat(std::max(0.0, beat)), 0.5);
    }
}

void RenderHarmony(Track& pad, Track& pluck, Track& bass, Rng& rng) {
    static constexpr std::array<std::size_t, 8> kArpeggio = {0, 1, 2, 3, 1, 2, 3, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar)];
        const double start = bar * kBeatsPerBar;
        for (double tone : chord.tones) {
            MixWrapped(pad.dry, Pad(tone - 12.0, kBeatsPerBar * kBeat), SampleOfBeat(start), 0.08);
        }
        for (std::size_t step = 0; step < kArpeggio.size(); ++step) {
            const double beat = start + 0.5 * static_cast<double>(step);
            const double accent = step % 2 == 0 ? 1.0 : 0.7;
            MixWrapped(pluck.dry,
                       Pluck(MidiToHz(chord.tones[kArpeggio[step]]), 0.9, 0.45, 0.6, rng),
                       SampleOfBeat(beat + rng.Range(0.0, 0.012)), 0.3 * accent);
        }
        const std::array<NoteEvent, 4> line = {{{0.0, 1.4, chord.root},
                                                {1.5, 0.4, chord.root},
                                                {2.0, 1.4, chord.root + 7.0},
                                                {3.5, 0.4, chord.root + 12.0}}};
        for (const NoteEvent& n : line) {
            MixWrapped(bass.dry, Bass(n.note, n.beats * kBeat), SampleOfBeat(start + n.beat), 0.3);
        }
    }
}

void RenderDrums(Track& kit, Track& shaker, Rng& rng) {
    const Buffer kick = Kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBeatsPerBar;
        MixWrapped(kit.dry, kick, SampleOfBeat(start), 0.45);
        MixWrapped(kit.dry, kick, SampleOfBeat(start + 2.5), 0.3);
        for (double beat : {1.0, 3.0}) {
            MixWrapped(kit.dry, Click(1900, 4.0, 0.04, rng), SampleOfBeat(start + beat), 0.2);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double gain = eighth % 2 == 1 ? 0.09 : 0.05;
            MixWrapped(shaker.dry, Shaker(rng), SampleOfBeat(start + 0.5 * eighth), gain);
        }
    }
}

/// Runs the reverb over two periods and keeps the second, so that its state at the start of
/// the loop is the state the end leaves behind.
Buffer LoopedReverb(const Buffer& send, std::size_t spread) {
    Reverb reverb(0.78, 0.45, spread);
    for (double x : send) {
        reverb.Process(x);
    }
    Buffer out(send.size());
    for (std::size_t i = 0; i < send.size(); ++i) {
        out[i] = reverb.Process(send[i]);
    }
    return out;
}

}  // namespace

Stereo MenuMusic() {
    Rng rng(500);
    Track melody = NewTrack(0.1, 0.35);
    Track pad = NewTrack(0.0, 0.5);
    Track pluck = NewTrack(-0.35, 0.3);
    Track bass = NewTrack(0.0, 0.05);
    Track kit = NewTrack(0.0, 0.1);
    Track shaker = NewTrack(0.4, 0.15);
    RenderMelody(melody, rng);
    RenderHarmony(pad, pluck, bass, rng);
    RenderDrums(kit, shaker, rng);

    const std::size_t n = LoopLength();
    Stereo out{Buffer(n, 0.0), Buffer(n, 0.0)};
    Buffer send(n, 0.0);
    for (const Track* track : {&melody, &pad, &pluck, &bass, &kit, &shaker}) {
        // Constant-power panning keeps a part equally loud wherever it sits.
        const double angle = (track->pan + 1.0) * kPi / 4.0;
        const double left = std::cos(angle);
        const double right = std::sin(angle);
        for (std::size_t i = 0; i < n; ++i) {
            out.left[i] += left * track->dry[i];
            out.right[i] += right * track->dry[i];
            send[i] += track->send * track->dry[i];
        }
    }
    const Buffer wetLeft = LoopedReverb(send, 0);
    const Buffer wetRight = LoopedReverb(send, 23);
    for (std::size_t i = 0; i < n; ++i) {
        out.left[i] += wetLeft[i];
        out.right[i] += wetRight[i];
    }
    const double peak = std::max(Peak(out.left), Peak(out.right));
    Scale(out.left, DbToGain(-1.0) / peak);
    Scale(out.right, DbToGain(-1.0) / peak);
    return out;
}

}  // namespace Tesk::SoundGen
