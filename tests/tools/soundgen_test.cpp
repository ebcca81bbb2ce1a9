// Checks the sounds the build synthesized, read back from the files the game ships, with a WAV
// reader of its own so that a writer bug cannot hide behind a matching reader bug.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/SoundSet.h"

namespace Tesk::SoundGen {
namespace {

const std::filesystem::path kShipped = YATZY_SOUNDS_DIR;

// A file that cannot be opened yields an empty vector, not an error; ParseWav then reports it
// through its size check.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    /// Per channel, in full-scale units.
    std::vector<std::vector<double>> samples;
    // Throws std::out_of_range while samples is empty, as it is after a failed parse.
    double Seconds() const { return static_cast<double>(samples.at(0).size()) / rate; }
};

// Reads a little-endian number of up to four bytes, starting from the highest byte: 44 AC (hex)
// becomes AC, then AC44, which is 44100. Reading past the end throws, because of at().
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    }
    return v;
}

// Walks the RIFF chunks rather than assuming a 44-byte header; fails the test on any defect.
Wav ParseWav(const std::vector<std::uint8_t>& b, const std::string& name) {
    Wav wav;
    const auto tag = [&](std::size_t at) {
        return std::string(b.begin() + at, b.begin() + at + 4);
    };
    // The size test must come first, since tag() does no bounds check. The RIFF size field leaves
    // out its own eight-byte header, hence the + 8.
    if (b.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE" || Le(b, 4, 4) + 8 != b.size()) {
        ADD_FAILURE() << name << ": not a RIFF/WAVE file of its stated size";
        return wav;
    }
    bool sawFormat = false;
    // Each pass needs a whole eight-byte chunk header; a shorter tail ends the walk.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = tag(at);
        const std::size_t size = Le(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) {
            ADD_FAILURE() << name << ": chunk " << id << " runs past the end";
            return wav;
        }
        if (id == "fmt ") {
            EXPECT_EQ(Le(b, body, 2), 1u) << name << ": not PCM";
            wav.channels = static_cast<int>(Le(b, body + 2, 2));
            wav.rate = static_cast<int>(Le(b, body + 4, 4));
            wav.bits = static_cast<int>(Le(b, body + 14, 2));
            // These two fields follow from the others for 16-bit samples: mono at 44100 Hz has 2
            // bytes per frame and 88200 bytes per second.
            EXPECT_EQ(Le(b, body + 12, 2), static_cast<std::uint32_t>(wav.channels * 2)) << name;
            EXPECT_EQ(Le(b, body + 8, 4), static_cast<std::uint32_t>(wav.rate * wav.channels * 2))
                << name;
            sawFormat = true;
        } else if (id == "data" && sawFormat && wav.bits == 16 && wav.channels > 0) {
            // A frame holds one two-byte sample per channel. A data chunk reached before the
            // format chunk never gets here, so samples stays empty and the check after the loop
            // fails the test.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(wav.channels));
            wav.samples.assign(static_cast<std::size_t>(wav.channels), std::vector<double>(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < wav.channels; ++c) {
                    // Channels are interleaved: in stereo, frame 3 of channel 1 lies at body + 2 *
                    // (3 * 2 + 1), or body + 14.
                    const std::size_t i = body + 2 * (f * static_cast<std::size_t>(wav.channels) +
                                                      static_cast<std::size_t>(c));
                    // The cast restores the sign, so FFFF (hex) reads as -1. Dividing by 32768
                    // maps the lowest sample to exactly -1.0 and the highest to just under 1.0.
                    const auto s = static_cast<std::int16_t>(Le(b, i, 2));
                    wav.samples[static_cast<std::size_t>(c)][f] = s / 32768.0;
                }
            }
        }
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // 5 bytes advances by 6.
        at = body + size + (size & 1);
    }
    if (wav.samples.empty()) {
        ADD_FAILURE() << name << ": no 16-bit data chunk after a format chunk";
    }
    return wav;
}

double Peak(const std::vector<double>& x) {
    double p = 0.0;
    for (double v : x) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

// Covers the half-open range [from, to), which must lie within x; an empty range gives 0.
double Rms(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += x[i] * x[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Converts an amplitude ratio to decibels, so 0.5 is about -6 dB. The floor keeps silence finite,
// at -240 dB instead of minus infinity.
double Db(double gain) {
    return 20.0 * std::log10(std::max(gain, 1e-12));
}

// In-place radix-2 transform without scaling. The length must be a power of two, because both the
// reordering and the merging halve it repeatedly.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by bit-reversed index, with j counting upward from the top bit. For n =
    // 8, j runs 4, 2, 6, 1, 5, 3, 7, so 1 trades places with 4 and 3 with 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Swaps each pair once; without this test the second visit would undo the first.
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Merges neighbouring transforms of half the length into ones of length len, doubling until
    // one spans the whole array. wk steps through the roots of unity for that length.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w =
            std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                // Both inputs are copied before either slot is overwritten, since the two results
                // share their places.
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// A coarse portrait of a clip: where its energy sits in frequency (16 log-spaced bands), how it
// evolves in time (8 slices), and how long it lasts. Level is factored out, so two clips that
// differ only by gain come out the same.
std::vector<double> Fingerprint(const std::vector<double>& x, int rate) {
    // Must stay a power of two for Fft. Frames advance by half this length, so samples faded by
    // one window's edge are near the middle of the next.
    constexpr std::size_t kFrame = 2048;
    std::vector<double> power(kFrame / 2, 0.0);
    for (std::size_t start = 0; start < x.size(); start += kFrame / 2) {
        // Starts zeroed, so a last frame that runs past the clip is padded with silence.
        std::vector<std::complex<double>> frame(kFrame);
        for (std::size_t i = 0; i < kFrame && start + i < x.size(); ++i) {
            // The Hann window fades the frame's edges to zero; a hard cut would smear energy into
            // unrelated bands.
            const double hann =
                0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
            frame[i] = x[start + i] * hann;
        }
        Fft(frame);
        // For real input the upper half of the spectrum mirrors the lower, so the first 1024 bins
        // are enough.
        for (std::size_t k = 0; k < power.size(); ++k) {
            power[k] += std::norm(frame[k]);
        }
    }
    // The tiny start value keeps the division below defined for a silent clip.
    double total = 1e-30;
    for (double p : power) {
        total += p;
    }
    std::vector<double> print;
    // A double on purpose: with an integer, band / kBands would be zero for every band. The bands
    // run from 60 Hz to 18000 Hz, each about 1.43 times as wide as the one before, the first
    // ending near 85.7 Hz.
    constexpr double kBands = 16;
    for (int band = 0; band < kBands; ++band) {
        const double lo = 60.0 * std::pow(300.0, band / kBands);
        const double hi = 60.0 * std::pow(300.0, (band + 1) / kBands);
        double sum = 0.0;
        for (std::size_t k = 0; k < power.size(); ++k) {
            const double hz = static_cast<double>(k) * rate / kFrame;
            sum += hz >= lo && hz < hi ? power[k] : 0.0;
        }
        // The square root turns an energy share into an amplitude ratio, as Db expects. Values end
        // up between -3 and 0, where one unit is 20 dB and anything under -60 dB counts as equal.
        print.push_back(std::max(Db(std::sqrt(sum / total)), -60.0) / 20.0);
    }
    constexpr std::size_t kSlices = 8;
    const double peak = Peak(x);
    for (std::size_t s = 0; s < kSlices; ++s) {
        // Multiplying before dividing makes each slice begin where the previous one ended, so no
        // sample is dropped even if the length is not a multiple of 8.
        const double r = Rms(x, x.size() * s / kSlices, x.size() * (s + 1) / kSlices);
        print.push_back(std::max(Db(r / peak), -60.0) / 20.0);
    }
    // On a log scale, doubling the duration moves this value by one, the same weight as a 20 dB
    // change in a band.
    print.push_back(std::log2(static_cast<double>(x.size()) / rate));
    return print;
}

// The sound manager's fields; a name the game asks for must be in the manifest.
const std::vector<std::string> kClipFields = {"_exitButton",
                                              "_leave",
                                              "_popUp",
                                              "_sevenUpWin",
                                              "_sevenUpRollButton",
                                              "_sevenUpSelect",
                                              "_scratchWin",
                                              "_spin",
                                              "_spinButton",
                                              "_leaveMiniGame",
                                              "_generateScratch",
                                              "_playButton",
                                              "_avatarSelect",
                                              "_coinUp",
                                              "_coinDown",
                                              "_difficultySelect",
                                              "_ruleSwitch",
                                              "_chatOpponent",
                                              "_chatPlayer",
                                              "_boardInitialization",
                                              "_scoreSelect",
                                              "_scoreSelectFX",
                                              "_diceRelease",
                                              "_diceLockPlayer",
                                              "_diceLockOpponent",
                                              "_rollButton",
                                              "_youLose",
                                              "_youWin",
                                              "_selectDice",
                                              "_selectDiceBuy",
                                              "_info"};
constexpr std::string_view kMusic = "_musicSourceHome";

// Loads the manifest and parses the files it names once for the suite; the tests share the result.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream file(kShipped / kManifestName);
        ASSERT_TRUE(file) << "no manifest in " << kShipped;
        manifest = nlohmann::json::parse(file);
        for (const auto& [field, value] : manifest.items()) {
            // Wraps a single name in a one-element array, so both manifest forms go through the
            // same loop.
            for (const auto& name : value.is_array() ? value : nlohmann::json::array({value})) {
                const std::string f = name.get<std::string>();
                // emplace ignores a name already present while effects takes it again. That
                // difference is how the manifest test detects two fields sharing a file.
                wavs.emplace(f, ParseWav(ReadBytes(kShipped / f), f));
                if (field != kMusic) {
                    effects.push_back(f);
                }
            }
        }
    }
    static void TearDownTestSuite() {
        wavs.clear();
        effects.clear();
    }

    static inline nlohmann::json manifest;
    static inline std::map<std::string, Wav> wavs;
    static inline std::vector<std::string> effects;
};

TEST_F(ShippedSounds, ManifestNamesEveryFieldOnceWithTheListsTheGameDrawsFrom) {
    for (const std::string& field : kClipFields) {
        ASSERT_TRUE(manifest.contains(field)) << field;
        EXPECT_TRUE(manifest[field].is_string()) << field;
    }
    ASSERT_TRUE(manifest.contains(kMusic));
    // A random draw never picks the last clip, so a list needs one more than it plays.
    const std::map<std::string, std::size_t> minimum = {
        {"_scratchClips", 3}, {"_typingClips", 2}, {"_diceRollClips", 2}};
    for (const auto& [list, count] : minimum) {
        ASSERT_TRUE(manifest[list].is_array()) << list;
        EXPECT_GE(manifest[list].size(), count) << list;
    }
    ASSERT_TRUE(manifest["_diceClips"].is_array());
    EXPECT_EQ(manifest["_diceClips"].size(), 3u);
    // The 2 stands for the music field and _diceClips, giving 31 + 3 + 2 = 36 fields; an unlisted
    // extra field fails here.
    EXPECT_EQ(manifest.size(), kClipFields.size() + minimum.size() + 2);
    EXPECT_EQ(wavs.size(), effects.size() + 1) << "two fields share a file";
}

TEST_F(ShippedSounds, EveryEffectIsAShortNormalisedMonoClipThatStartsAndEndsQuietly) {
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        const Wav& w = wavs.at(name);
        // Stops the test on a wrong channel count, because the checks below look at samples[0]
        // alone.
        ASSERT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.Seconds(), 0.05);
        EXPECT_LE(w.Seconds(), 2.5);
        const std::vector<double>& x = w.samples[0];
        // Together these bounds put the peak between about 0.71 and 0.94 of full scale.
        EXPECT_LE(Db(Peak(x)), -0.5);
        EXPECT_GE(Db(Peak(x)), -3.0) << "not normalised";
        EXPECT_GE(Db(Rms(x, 0, x.size())), -35.0) << "too quiet to hear";
        EXPECT_LT(std::abs(x.front()), 0.01) << "starts with a click";
        EXPECT_LT(std::abs(x.back()), 0.01) << "ends with a click";
    }
}

TEST_F(ShippedSounds, MenuMusicIsALongSeamlessLoop) {
    const Wav& w = wavs.at(manifest[std::string(kMusic)].get<std::string>());
    ASSERT_GE(w.channels, 1);
    ASSERT_LE(w.channels, 2);
    EXPECT_EQ(w.rate, 44100);
    EXPECT_GE(w.Seconds(), 30.0);
    EXPECT_LE(w.Seconds(), 60.0);
    for (const std::vector<double>& x : w.samples) {
        const std::size_t n = x.size();
        EXPECT_LE(Db(Peak(x)), -0.5);
        EXPECT_GE(Db(Rms(x, 0, n)), -30.0);
        // Across the seam the wave moves no more than it does from one sample to the next on
        // either side of it, and it is playing there, not faded out.
        const double seam = std::abs(x[0] - x[n - 1]);
        // The allowed jump scales with the local slope: a neighbouring step of 0.001 permits
        // 0.006. At 0.01 it would permit 0.033, so the fixed 0.02 limit below decides.
        const double neighbours = std::max(std::abs(x[1] - x[0]), std::abs(x[n - 1] - x[n - 2]));
        EXPECT_LE(seam, 3.0 * neighbours + 0.003);
        EXPECT_LT(seam, 0.02);
        // 4410 samples are a tenth of a second at 44100 Hz.
        EXPECT_GE(Db(Rms(x, 0, 4410)), -45.0);
        EXPECT_GE(Db(Rms(x, n - 4410, n)), -45.0);
    }
}

TEST_F(ShippedSounds, NoTwoEffectsSoundAlike) {
    std::vector<std::vector<double>> prints;
    for (const std::string& name : effects) {
        prints.push_back(Fingerprint(wavs.at(name).samples[0], 44100));
    }
    for (std::size_t i = 0; i < effects.size(); ++i) {
        for (std::size_t j = i + 1; j < effects.size(); ++j) {
            double d = 0.0;
            for (std::size_t k = 0; k < prints[i].size(); ++k) {
                d += (prints[i][k] - prints[j][k]) * (prints[i][k] - prints[j][k]);
            }
            // Euclidean distance over the 25 fingerprint values. One band differing by 10 dB
            // contributes exactly 0.5, which alone is not enough to pass.
            EXPECT_GT(std::sqrt(d), 0.5) << effects[i] << " and " << effects[j];
        }
    }
}

TEST(SoundGen, SameBytesOnEveryRun) {
    Testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSoundSet(BuildSoundSet(), dir.Path, error)) << error;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path)) {
        const std::string name = entry.path().filename().string();
        // A generated file with no shipped counterpart is compared with an empty vector, so it
        // fails unless it is empty too.
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(kShipped / name)) << name;
        ++files;
    }
    // Catches the opposite case, a shipped file that the generator did not produce.
    EXPECT_EQ(files, static_cast<std::size_t>(
                         std::distance(std::filesystem::directory_iterator(kShipped), {})));
}

TEST(SoundGen, CommandLineRefusesWrongArgumentsAndUnwritableDirectories) {
    // "--help" and an empty string count as misuse as well, and get the usage text on the error
    // stream with status 2.
    const std::vector<std::vector<std::string_view>> wrong = {{}, {"a", "b"}, {"--help"}, {""}};
    for (const auto& args : wrong) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(args, out, err), 2) << args.size();
        EXPECT_NE(err.str().find("usage: yatzy-soundgen OUTPUT_DIR"), std::string::npos);
        EXPECT_EQ(out.str(), "");
    }
    Testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so a regular file is in place
    // where a parent directory is needed, and creating "sounds" beneath it fails.
    std::ofstream(dir.Path / "file") << "x";
    const std::string blocked = (dir.Path / "file" / "sounds").string();
    // Only views blocked, which therefore has to be a named string that outlives the call.
    const std::vector<std::string_view> args = {blocked};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(args, out, err), 1);
    EXPECT_NE(err.str().find("cannot create"), std::string::npos);
}

TEST(SoundGen, ParsePartReadsNotesRestsAndBarLines) {
    const std::vector<NoteEvent> notes = ParsePart("C4:1 -:.5 F#5:2 | Bb3:.25\nA0:1");
    ASSERT_EQ(notes.size(), 4u);
    // Each row is start beat, length and note number, with C4 as 60. The rest yields no event but
    // moves time on, so F#5 starts at 1 + 0.5 = 1.5; the bar line and newline take no time.
    const std::vector<std::array<double, 3>> expected = {
        {0.0, 1.0, 60}, {1.5, 2.0, 78}, {3.5, 0.25, 58}, {3.75, 1.0, 21}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(notes[i].beat, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(notes[i].beats, expected[i][1]) << i;
        EXPECT_DOUBLE_EQ(notes[i].note, expected[i][2]) << i;
    }
    // Covers an unknown letter, a missing, zero, negative or malformed length, a missing octave
    // and a two-digit octave.
    for (std::string_view bad : {"H4:1", "C4", "C4:0", "C4:-1", "C4:x", "C4:1x", "C#:1", "C10:1"}) {
        EXPECT_THROW(ParsePart(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace Tesk::SoundGen
