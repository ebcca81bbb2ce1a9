#include <algorithm>
#include <array>
#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"

namespace Tesk::SoundGen {

namespace {

// A short brass-like stab: a saw through a low-pass, with a little vibrato on long notes.
Buffer Brass(double note, double duration, double decay, double cutoff, double vibrato) {
    const double hz = MidiToHz(note);
    return Tone({.startHz = hz,
                 .endHz = hz,
                 .duration = duration,
                 .wave = Wave::Saw,
                 .attack = 0.015,
                 .decay = decay,
                 .cutoff = cutoff,
                 .vibratoHz = 5.5,
                 .vibratoDepth = vibrato});
}

}  // namespace

Buffer ChatOpponent() {
    // Ding-dong: a message has arrived.
    Buffer out = Bell(MidiToHz(79), 0.3);
    MixAt(out, Bell(MidiToHz(76), 0.35), 0.18);
    AddReverb(out, 0.2, 0.5, 0.5, 0.2);
    return out;
}

Buffer ChatPlayer() {
    // Whoop: a message flies off.
    Buffer out = Tone({.startHz = 500,
                       .endHz = 1400,
                       .duration = 0.14,
                       .attack = 0.003,
                       .decay = 0.05,
                       .glide = 0.08});
    MixAt(out,
          Tone({.startHz = 1400,
                .endHz = 1900,
                .duration = 0.08,
                .attack = 0.002,
                .decay = 0.02,
                .glide = 0.03}),
          0.1, 0.4);
    return out;
}

Buffer BoardInitialization() {
    // The score sheet is laid out: a harp-like rising C major arpeggio over a soft swell.
    Rng rng(30);
    Buffer out = NoiseSweep(300, 3000, 0.9, 0.5, 0.35, 0.0, rng);
    Scale(out, 0.2);
    const std::array<double, 7> notes = {60, 64, 67, 72, 76, 79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        MixAt(out, Pluck(MidiToHz(notes[i]), 0.6, 0.6, 0.7, rng), 0.055 * static_cast<double>(i),
              0.6);
    }
    AddReverb(out, 0.3, 0.6, 0.5, 0.4);
    return out;
}

Buffer ScoreSelect() {
    // A pencil tick on the sheet and a soft electric-piano tap.
    Rng rng(31);
    Buffer out = Click(5000, 1.5, 0.02, rng);
    Scale(out, 0.5);
    MixAt(out,
          Fm({.hz = MidiToHz(79),
              .duration = 0.35,
              .ratio = 1.0,
              .index = 1.5,
              .indexDecay = 0.08,
              .attack = 0.003,
              .decay = 0.12}),
          0.005);
    return out;
}

Buffer ScoreSelectFX() {
    // Points go on the sheet: a sparkling run up the pentatonic scale.
    Buffer out;
    const std::array<double, 8> notes = {84, 86, 88, 91, 93, 96, 98, 100};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double x = static_cast<double>(i);
        MixAt(out, Bell(MidiToHz(notes[i]), 0.15, 0.4 + 0.06 * x), 0.035 * x);
    }
    AddEcho(out, 0.12, 0.3, 2);
    AddReverb(out, 0.3, 0.6, 0.5, 0.35);
    return out;
}

Buffer DiceRelease() {
    // The dice leave the cup: an air swish and the first few light knocks.
    Rng rng(32);
    Buffer out = NoiseSweep(2800, 700, 1.0, 0.25, 0.04, 0.3, rng);
    Scale(out, 0.5);
    for (int i = 0; i < 4; ++i) {
        MixAt(out, DieHit(0.35, rng), 0.02 + 0.04 * i + rng.Range(0.0, 0.02));
    }
    return out;
}

Buffer DiceLockPlayer() {
    Rng rng(33);
    return Knock(820, 0.12, rng);
}

Buffer DiceLockOpponent() {
    // Lower and duller than the player's knock, so the two sides are told apart by ear.
    Rng rng(34);
    return LowPass(Knock(560, 0.12, rng), 2200);
}

Buffer RollButton() {
    Rng rng(35);
    Buffer out = Knock(420, 0.08, rng);
    MixAt(out, NoiseSweep(600, 2500, 1.5, 0.2, 0.15, 0.6, rng), 0.02, 0.4);
    MixAt(out,
          Tone({.startHz = 392,
                .endHz = 587,
                .duration = 0.18,
                .wave = Wave::Triangle,
                .attack = 0.003,
                .decay = 0.07,
                .glide = 0.05}),
          0.03, 0.5);
    return out;
}

Buffer YouLose() {
    // Down an A minor line to a low chord, a little wobbly: a gentle "better luck next time".
    Buffer out;
    const std::array<double, 3> steps = {76, 74, 72};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        MixAt(out, Brass(steps[i], 0.3, 0.5, 1600, 0.1), 0.28 * static_cast<double>(i), 0.5);
    }
    MixAt(out, Brass(69, 1.2, 0.6, 1400, 0.2), 0.84, 0.55);
    for (double note : {57.0, 60.0, 64.0}) {
        MixAt(out,
              Tone({.startHz = MidiToHz(note),
                    .endHz = MidiToHz(note),
                    .duration = 1.2,
                    .wave = Wave::Triangle,
                    .attack = 0.1,
                    .decay = 0.6}),
              0.84, 0.3);
    }
    AddReverb(out, 0.25, 0.5, 0.5, 0.3);
    return out;
}

Buffer YouWin() {
    // Up the C major arpeggio to a held bright chord, with bells glittering on top.
    Buffer out;
    const std::array<double, 4> arpeggio = {72, 76, 79, 84};
    for (std::size_t i = 0; i < arpeggio.size(); ++i) {
        const double at = 0.11 * static_cast<double>(i);
        MixAt(out, Brass(arpeggio[i], 0.25, 0.3, 3000, 0.0), at, 0.4);
        MixAt(out, Bell(MidiToHz(arpeggio[i] + 12), 0.15, 0.25), at);
    }
    for (double note : arpeggio) {
        MixAt(out, Brass(note, 1.5, 0.9, 2500, 0.08), 0.45, 0.3);
    }
    const std::array<double, 3> glitter = {91, 96, 100};
    for (std::size_t i = 0; i < glitter.size(); ++i) {
        MixAt(out, Bell(MidiToHz(glitter[i]), 0.2, 0.3), 0.5 + 0.1 * static_cast<double>(i));
    }
    AddReverb(out, 0.3, 0.6, 0.4, 0.4);
    return out;
}

Buffer SelectDice() {
    Rng rng(36);
    Buffer out = DieHit(0.5, rng);
    MixAt(out,
          Tone({.startHz = 1400, .endHz = 1600, .duration = 0.08, .attack = 0.002, .decay = 0.02}),
          0.0, 0.4);
    return out;
}

Buffer SelectDiceBuy() {
    // Cha-ching: the drawer's rattle, then two bright bells struck together.
    Rng rng(37);
    Buffer out = Click(1800, 1.0, 0.05, rng);
    Scale(out, 0.6);
    auto ring = [](double note, double gain) {
        Buffer b = Fm({.hz = MidiToHz(note),
                       .duration = 0.7,
                       .ratio = 2.0,
                       .index = 3.0,
                       .indexDecay = 0.1,
                       .attack = 0.001,
                       .decay = 0.3});
        Scale(b, gain);
        return b;
    };
    MixAt(out, ring(88, 0.5), 0.05);
    MixAt(out, ring(92, 0.35), 0.05);
    MixAt(out, ring(95, 0.3), 0.12);
    return out;
}

Buffer Info() {
    // Two soft glassy notes rising a fourth: "here is something to read".
    Buffer out;
    const std::array<double, 2> notes = {79, 84};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double hz = MidiToHz(notes[i]);
        Buffer note = Fm({.hz = hz,
                          .duration = 0.5,
                          .ratio = 1.0,
                          .index = 0.6,
                          .indexDecay = 0.2,
                          .attack = 0.008,
                          .decay = 0.22});
        MixInto(note,
                Tone({.startHz = 3 * hz,
                      .endHz = 3 * hz,
                      .duration = 0.3,
                      .attack = 0.008,
                      .decay = 0.08}),
                0, 0.1);
        MixAt(out, note, 0.12 * static_cast<double>(i), 0.6);
    }
    return out;
}

Buffer DiceRoll(int variant) {
    struct Take {
        double duration;
        double shakeHz;
        double hitsPerSecond;
    };
    static constexpr std::array<Take, 4> kTakes = {
        {{0.75, 6.5, 60}, {0.9, 5.5, 50}, {0.65, 7.5, 70}, {1.0, 4.5, 55}}};
    const std::size_t v = static_cast<std::size_t>(((variant % 4) + 4) % 4);
    const Take& take = kTakes[v];
    Rng rng(300 + v);
    Buffer dry;
    // Hits arrive as a Poisson stream whose force follows the hand's shaking.
    double t = 0.0;
    while (t < take.duration - 0.05) {
        const double swing = 0.5 + 0.5 * std::sin(kTwoPi * take.shakeHz * t);
        const double envelope = std::min({1.0, t / 0.08, (take.duration - t) / 0.15});
        const double force = (0.25 + 0.75 * swing * swing) * std::max(envelope, 0.1);
        MixAt(dry, DieHit(force, rng), t);
        t += -std::log(1.0 - rng.Uniform()) / take.hitsPerSecond;
    }
    // The hollow cup colours every hit.
    Buffer out = dry;
    MixInto(out, BandPass(dry, 900, 1.5), 0, 1.6);
    MixInto(out, BandPass(dry, 2100, 3.0), 0, 0.8);
    return out;
}

Buffer DiceLanding(int group) {
    // A bigger handful lands louder and spreads wider in time.
    static constexpr std::array<int, 3> kDice = {1, 3, 5};
    static constexpr std::array<double, 3> kSpread = {0.0, 0.05, 0.12};
    const std::size_t g = static_cast<std::size_t>(std::clamp(group, 0, 2));
    Rng rng(400 + g);
    Buffer out;
    for (int d = 0; d < kDice[g]; ++d) {
        double t = d == 0 ? 0.0 : rng.Range(0.01, kSpread[g]);
        double force = d == 0 ? 1.0 : rng.Range(0.6, 0.9);
        // The first, hardest landing also thumps the board.
        MixAt(out, Knock(rng.Range(140, 170), 0.1, rng), t, 0.5 * force);
        double gap = rng.Range(0.09, 0.13);
        for (int bounce = 0; bounce < 5; ++bounce) {
            MixAt(out, DieHit(force, rng), t);
            t += gap;
            gap *= 0.6;
            force *= 0.55;
        }
        // The die tips over onto its face.
        for (int tumble = 0; tumble < 3; ++tumble) {
            t += rng.Range(0.012, 0.02);
            MixAt(out, DieHit(0.1, rng), t);
        }
    }
    return out;
}

}  // namespace Tesk::SoundGen
