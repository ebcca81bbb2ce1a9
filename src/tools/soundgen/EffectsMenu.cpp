/*
 * Synthesises the short sounds of the menu and the mini-games by layering tones, bells, plucks,
 * clicks and noise sweeps in one buffer. An effect begins with its first layer or an empty buffer,
 * and MixAt lays further layers at offsets in seconds, growing the buffer when one runs past its
 * end. Echo and reverb, where used, come last so that they cover the finished mix. Effects with
 * noise pass one local Rng by reference through their layers, so adding, dropping or reordering a
 * call that draws from it changes the noise of the layers after it.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Instruments.h"

namespace Tesk::SoundGen {

namespace {

// One strike of a small metal disc: a bright FM ring plus an inharmonic overtone.
Buffer Ting(double hz, double decay, double brightness) {
    // Three decay constants of length let the ring fall to about 5% (e^-3) before Fm's closing
    // fade takes it to zero. Brightness drives the modulation index, so a duller strike has weaker
    // sidebands as well as a quieter overtone.
    Buffer out = Fm({.hz = hz,
                     .duration = decay * 3.0,
                     .ratio = 2.0,
                     .index = 2.5 * brightness,
                     .indexDecay = 0.06,
                     .attack = 0.001,
                     .decay = decay});
    // The overtone lasts half as long as the ring, so it colours the strike without lengthening
    // the buffer. Brightness acts on it twice: at 0.6 its index is 0.36 and its level 0.21.
    MixInto(out,
            Fm({.hz = hz * 2.76,
                .duration = decay * 1.5,
                .ratio = 1.0,
                .index = 0.6 * brightness,
                .indexDecay = 0.05,
                .attack = 0.001,
                .decay = decay * 0.5}),
            0, 0.35 * brightness);
    return out;
}

}  // namespace

Buffer ExitButton() {
    // A falling pair of soft blips, the mirror of the rising play button.
    Buffer out;
    MixAt(out,
          Tone({.startHz = 988,
                .endHz = 784,
                .duration = 0.09,
                .wave = Wave::Triangle,
                .attack = 0.002,
                .decay = 0.03}),
          0.0);
    // Enters while the first blip, 0.09 s long, still has 30 ms to run, so the two join without a
    // gap. Both blips fall by the same ratio of about 1.26, a major third.
    MixAt(out,
          Tone({.startHz = 659,
                .endHz = 523,
                .duration = 0.15,
                .wave = Wave::Triangle,
                .attack = 0.002,
                .decay = 0.045}),
          0.06);
    AddReverb(out, 0.25, 0.3, 0.6, 0.15);
    return out;
}

Buffer Leave() {
    Rng rng(11);
    // The noise band falls tenfold over 0.45 s, and the tone below slides down with it. With a
    // grain of 0 the noise level stays steady.
    Buffer out = NoiseSweep(3500, 350, 1.5, 0.45, 0.05, 0.0, rng);
    Scale(out, 0.6);
    MixAt(out,
          Tone({.startHz = 660,
                .endHz = 196,
                .duration = 0.45,
                .wave = Wave::Triangle,
                .attack = 0.01,
                .decay = 0.18}),
          0.03, 0.8);
    AddReverb(out, 0.2, 0.4, 0.5, 0.2);
    return out;
}

Buffer PopUp() {
    // A bubble: a sine whose pitch shoots up as it decays, then a smaller one after it.
    Buffer out = Tone({.startHz = 380,
                       .endHz = 1100,
                       .duration = 0.11,
                       .attack = 0.002,
                       .decay = 0.028,
                       .glide = 0.045});
    // Ends at 0.105 s, just inside the 0.11 s of the first bubble, so it adds a second pop but no
    // length. With a glide of 0.03 s the pitch stays at 1900 Hz or below, reaching its end value
    // before the tone stops.
    MixAt(out,
          Tone({.startHz = 900,
                .endHz = 1800,
                .duration = 0.07,
                .attack = 0.002,
                .decay = 0.018,
                .glide = 0.03}),
          0.035, 0.3);
    return out;
}

Buffer PlayButton() {
    Rng rng(12);
    Buffer out = Click(2800, 2.0, 0.02, rng);
    // Scaling acts on the whole buffer, so the click is turned down here, before the notes are
    // mixed in at their own gains.
    Scale(out, 0.3);
    // Decay follows duration, so short and long notes both sink to about 8% (e^-2.5) by their end,
    // where Fm's fade finishes them.
    auto piano = [](double note, double duration) {
        return Fm({.hz = MidiToHz(note),
                   .duration = duration,
                   .ratio = 1.0,
                   .index = 1.3,
                   .indexDecay = 0.1,
                   .attack = 0.003,
                   .decay = duration / 2.5});
    };
    for (double note : {72.0, 76.0}) {
        MixAt(out, piano(note, 0.15), 0.0, 0.5);
    }
    // The upper pair enters 60 ms before the lower pair ends and rings on to 0.51 s, so the ear
    // hears one C major chord opening upwards.
    for (double note : {79.0, 84.0}) {
        MixAt(out, piano(note, 0.42), 0.09, 0.5);
    }
    AddReverb(out, 0.2, 0.4, 0.5, 0.2);
    return out;
}

Buffer AvatarSelect() {
    // A marimba bar: partials tuned near 1 : 4 : 10 like a cut rosewood bar.
    static constexpr std::array<Mode, 3> kBar = {
        {{1.0, 1.0, 0.11}, {3.99, 0.3, 0.03}, {9.9, 0.08, 0.01}}};
    Rng rng(13);
    Buffer out = Struck(MidiToHz(81), kBar, 0.32, 0.12, 3000, rng);
    // A fifth higher and softer. It ends at 0.30 s, inside the first bar's 0.32 s. Its highest
    // partial, near 13 kHz, is still below the limit above which Struck drops modes.
    MixAt(out, Struck(MidiToHz(88), kBar, 0.25, 0.05, 3000, rng), 0.05, 0.35);
    return out;
}

Buffer CoinUp() {
    Buffer out = Ting(MidiToHz(83), 0.05, 1.0);
    // Ting returns 0.15 s here, and cutting it to 0.075 s silences the first note exactly where
    // the second enters, so the two do not ring together.
    out.resize(SamplesFor(0.075));
    MixAt(out, Ting(MidiToHz(88), 0.2, 1.0), 0.075);
    // A faint, duller top note over the second one, which keeps ringing: that one runs to 0.675 s
    // and this one ends at 0.51 s.
    MixAt(out, Ting(MidiToHz(95), 0.12, 0.6), 0.15, 0.3);
    return out;
}

Buffer CoinDown() {
    // The same metal as CoinUp, falling and a little duller: money going out.
    Buffer out = Ting(MidiToHz(88), 0.05, 0.8);
    out.resize(SamplesFor(0.075));
    MixAt(out, Ting(MidiToHz(83), 0.06, 0.7), 0.075);
    // The second note would ring until 0.255 s. This cut must come after it is mixed in and before
    // the third, or it would leave the overlap or chop the last note.
    out.resize(SamplesFor(0.15));
    MixAt(out, Ting(MidiToHz(76), 0.18, 0.6), 0.15);
    return out;
}

Buffer DifficultySelect() {
    Rng rng(14);
    Buffer out = Click(2500, 2.0, 0.015, rng);
    Scale(out, 0.5);
    // The pitch climbs a fifth in the first 30 ms and then holds, so the ear gets a quick upward
    // flick and a steady note. Starting 5 ms late lets the click lead.
    MixAt(out,
          Tone({.startHz = 523,
                .endHz = 784,
                .duration = 0.13,
                .wave = Wave::Triangle,
                .attack = 0.003,
                .decay = 0.05,
                .glide = 0.03}),
          0.005);
    return out;
}

Buffer RuleSwitch() {
    // A toggle: the lever's two contacts, a hair apart, and the housing under them.
    Rng rng(15);
    Buffer out = Click(3800, 4.0, 0.012, rng);
    MixAt(out, Click(2400, 4.0, 0.015, rng), 0.03, 0.8);
    // Shares the second contact's offset, so the housing sounds as that contact closes. Being the
    // longest layer, it sets the clip's end at 0.08 s.
    MixAt(out, Knock(320, 0.05, rng), 0.03, 0.4);
    return out;
}

Buffer SevenUpWin() {
    // A quick chip-tune run up G major, landing on a ringing bell chord.
    Buffer out;
    const std::array<double, 6> run = {79, 83, 86, 91, 95, 98};
    // Notes start 65 ms apart but last 120 ms, so neighbours overlap. The last one starts at 0.325
    // s and ends at 0.445 s, just after the chord enters at 0.42 s.
    for (std::size_t i = 0; i < run.size(); ++i) {
        MixAt(out,
              Tone({.startHz = MidiToHz(run[i]),
                    .endHz = MidiToHz(run[i]),
                    .duration = 0.12,
                    .wave = Wave::Square,
                    .attack = 0.002,
                    .decay = 0.06,
                    .cutoff = 3500}),
              0.065 * static_cast<double>(i), 0.5);
    }
    // The chord repeats the top three notes of the run, so it sounds like the run coming to rest.
    for (double note : {91.0, 95.0, 98.0}) {
        MixAt(out, Bell(MidiToHz(note), 0.35, 0.45), 0.42);
    }
    // Echo goes before reverb so that the repeats get the same room as the notes. At 0.35 feedback
    // the three repeats sit at about 0.35, 0.12 and 0.04 of the original.
    AddEcho(out, 0.11, 0.35, 3);
    AddReverb(out, 0.2, 0.5, 0.5, 0.3);
    return out;
}

Buffer SevenUpRollButton() {
    Rng rng(16);
    Buffer out = Click(3000, 2.0, 0.02, rng);
    Scale(out, 0.5);
    MixAt(out,
          Tone({.startHz = MidiToHz(88),
                .endHz = MidiToHz(88),
                .duration = 0.05,
                .wave = Wave::Square,
                .attack = 0.002,
                .decay = 0.03,
                .cutoff = 4000}),
          0.01, 0.4);
    // The first beep ends at 0.06 s, which leaves 10 ms of space before this one, a fourth higher.
    MixAt(out,
          Tone({.startHz = MidiToHz(93),
                .endHz = MidiToHz(93),
                .duration = 0.07,
                .wave = Wave::Square,
                .attack = 0.002,
                .decay = 0.035,
                .cutoff = 4000}),
          0.07, 0.4);
    // Starts are 45 ms apart with up to 20 ms of jitter, so the knocks sound uneven but keep their
    // order and at least 25 ms between starts.
    for (int i = 0; i < 4; ++i) {
        MixAt(out, DieHit(0.4, rng), 0.12 + 0.045 * i + rng.Range(0.0, 0.02), 0.7);
    }
    return out;
}

Buffer SevenUpSelect() {
    Rng rng(17);
    Buffer out = Pluck(MidiToHz(84), 0.25, 0.7, 0.5, rng);
    // Drawing on from the same rng gives this string a different noise burst from the first, so it
    // is not just a transposed copy.
    MixAt(out, Pluck(MidiToHz(91), 0.3, 0.7, 0.5, rng), 0.06);
    return out;
}

Buffer ScratchWin() {
    // A swelling C major chord under a shower of high tinkles from its pentatonic scale.
    Rng rng(18);
    Buffer out;
    // Four voices at 0.25 sum to at most full scale before the bells and reverb. The vibrato depth
    // is in semitones, so 0.05 is a barely audible 5 cents.
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        MixAt(out,
              Tone({.startHz = MidiToHz(note),
                    .endHz = MidiToHz(note),
                    .duration = 1.7,
                    .wave = Wave::Triangle,
                    .attack = 0.25,
                    .decay = 0.7,
                    .vibratoHz = 5.0,
                    .vibratoDepth = 0.05}),
              0.0, 0.25);
    }
    static constexpr std::array<double, 10> kPentatonic = {84, 86, 88,  91,  93,
                                                           96, 98, 100, 103, 105};
    for (int i = 0; i < 20; ++i) {
        // Uniform stays below 1, so the truncated index runs from 0 to 9; a draw of 0.37 gives
        // index 3, note 91. Changing the table's size means changing the 10.0 too.
        const double note = kPentatonic[static_cast<std::size_t>(rng.Uniform() * 10.0)];
        // The latest bell starts before 1.2 s and lasts 0.36 s, so the shower ends inside the 1.7
        // s chord.
        MixAt(out, Bell(MidiToHz(note), 0.12, rng.Range(0.2, 0.45)), rng.Range(0.0, 1.2));
    }
    AddReverb(out, 0.35, 0.7, 0.4, 0.5);
    return out;
}

Buffer Spin() {
    // A wheel's ratchet: the pawl clicks tooth after tooth, slower and slower.
    static constexpr std::array<Mode, 2> kPawl = {{{1.0, 1.0, 0.004}, {2.3, 0.5, 0.002}}};
    Rng rng(19);
    Buffer out;
    constexpr double kLength = 2.2;
    double t = 0.0;
    // The gap between teeth grows with the square of progress: 28 ms at the start, about 70 ms
    // halfway and nearly 198 ms at the end. The constant part keeps the step above zero, without
    // which the loop would never leave t = 0.
    while (t < kLength) {
        const double x = t / kLength;
        Buffer tick = Click(3200, 3.0, 0.012, rng);
        MixInto(tick, Struck(rng.Range(1650, 1800), kPawl, 0.02, 0.6, 4000, rng), 0, 0.8);
        MixAt(out, tick, t, 1.0 - 0.3 * x);
        t += 0.028 + 0.17 * x * x;
    }
    // Here t has already moved one gap past the last click, so the closing knock lands where the
    // next tooth would have, at or just after 2.2 s.
    MixAt(out, Knock(260, 0.08, rng), t, 0.5);
    return out;
}

Buffer SpinButton() {
    Rng rng(20);
    Buffer out = Knock(180, 0.12, rng);
    // The attack takes 0.2 of the 0.3 s, so the noise swells for most of its length and drops away
    // quickly.
    Buffer whoosh = NoiseSweep(500, 3000, 2.0, 0.3, 0.2, 0.0, rng);
    MixAt(out, whoosh, 0.02, 0.5);
    for (int i = 0; i < 3; ++i) {
        MixAt(out, Click(3200, 3.0, 0.012, rng), 0.06 + 0.05 * i, 0.6);
    }
    return out;
}

Buffer LeaveMiniGame() {
    Rng rng(21);
    Buffer out;
    const std::array<double, 3> notes = {79, 76, 72};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        MixAt(out, Pluck(MidiToHz(notes[i]), 0.35, 0.5, 0.6, rng), 0.09 * static_cast<double>(i));
    }
    // Lies under the start of the run although it is generated last. Moving it above the loop
    // would hand the plucks different noise.
    MixAt(out, NoiseSweep(2500, 400, 1.2, 0.4, 0.05, 0.0, rng), 0.0, 0.25);
    return out;
}

Buffer GenerateScratch() {
    // A fresh card slides in (a rough paper swish) and glints.
    Rng rng(22);
    Buffer out = NoiseSweep(900, 6000, 1.2, 0.35, 0.25, 0.5, rng);
    Scale(out, 0.7);
    // The glint begins 50 ms before the swish ends, when the noise is already fading from its peak
    // at 0.25 s.
    MixAt(out, Bell(MidiToHz(88), 0.25, 0.5), 0.3);
    MixAt(out, Bell(MidiToHz(95), 0.2, 0.3), 0.38);
    AddReverb(out, 0.2, 0.5, 0.5, 0.25);
    return out;
}

Buffer ScratchStroke(int variant) {
    struct Stroke {
        double fromHz;
        double toHz;
        double duration;
    };
    // The coin's edge bites brighter as it speeds up, so a stroke's band follows its direction.
    static constexpr std::array<Stroke, 3> kStrokes = {
        {{4200, 1700, 0.22}, {1700, 4200, 0.24}, {2600, 3200, 0.17}}};
    // Out-of-range variants clamp rather than wrap: -1 plays stroke 0 and 7 plays stroke 2. The
    // clamped value also picks the seed, so such calls return the same bytes as the stroke they
    // land on.
    const std::size_t v = static_cast<std::size_t>(std::clamp(variant, 0, 2));
    const Stroke& s = kStrokes[v];
    Rng rng(100 + v);
    Buffer out = NoiseSweep(s.fromHz, s.toHz, 2.0, s.duration, 0.03, 0.85, rng);
    // A second band an octave lower, with a low q and so much wider, gives the scrape some body.
    // It draws fresh noise and its own grain.
    MixInto(out, NoiseSweep(s.fromHz * 0.5, s.toHz * 0.5, 0.7, s.duration, 0.03, 0.85, rng), 0,
            0.3);
    return out;
}

Buffer Keystroke(int variant) {
    // Describes a press and its release: the frequency of the first click, the pitch of the body
    // under it, the delay in seconds to the release click and that click's frequency, three
    // quarters of capHz in the four keys below.
    struct Key {
        double capHz;
        double bodyHz;
        double releaseAfter;
        double releaseHz;
    };
    static constexpr std::array<Key, 4> kKeys = {{{3200, 420, 0.045, 2400},
                                                  {2800, 380, 0.050, 2100},
                                                  {3600, 470, 0.040, 2700},
                                                  {3000, 340, 0.055, 2250}}};
    static constexpr std::array<Mode, 2> kBody = {{{1.0, 1.0, 0.008}, {2.4, 0.4, 0.004}}};
    // In C++ the remainder takes the sign of the dividend, so 4 is added before the second
    // remainder: -1 becomes 3, and 5 becomes 1.
    const std::size_t v = static_cast<std::size_t>(((variant % 4) + 4) % 4);
    const Key& k = kKeys[v];
    Rng rng(200 + v);
    Buffer out = Click(k.capHz, 2.5, 0.012, rng);
    // A noise gain of 0 makes Struck skip its noise, so the 1000 Hz has no effect and no random
    // numbers are drawn. The body ends at 30 ms, before the earliest release at 40 ms.
    MixInto(out, Struck(k.bodyHz, kBody, 0.03, 0.0, 1000, rng), 0, 0.5);
    MixAt(out, Click(k.releaseHz, 2.5, 0.02, rng), k.releaseAfter, 0.45);
    return out;
}

}  // namespace Tesk::SoundGen
