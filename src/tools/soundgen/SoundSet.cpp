#include "tools/soundgen/SoundSet.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <future>
#include <ostream>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Wav.h"

namespace Tesk::SoundGen {

namespace {

struct EffectDef {
    std::string_view field;
    std::string_view file;
    Buffer (*make)();
};

// In the order the sound manager declares its fields.
constexpr std::array<EffectDef, 31> kEffects = {{
    {"_exitButton", "exit_button", ExitButton},
    {"_leave", "leave", Leave},
    {"_popUp", "pop_up", PopUp},
    {"_sevenUpWin", "seven_up_win", SevenUpWin},
    {"_sevenUpRollButton", "seven_up_roll_button", SevenUpRollButton},
    {"_sevenUpSelect", "seven_up_select", SevenUpSelect},
    {"_scratchWin", "scratch_win", ScratchWin},
    {"_spin", "spin", Spin},
    {"_spinButton", "spin_button", SpinButton},
    {"_leaveMiniGame", "leave_mini_game", LeaveMiniGame},
    {"_generateScratch", "generate_scratch", GenerateScratch},
    {"_playButton", "play_button", PlayButton},
    {"_avatarSelect", "avatar_select", AvatarSelect},
    {"_coinUp", "coin_up", CoinUp},
    {"_coinDown", "coin_down", CoinDown},
    {"_difficultySelect", "difficulty_select", DifficultySelect},
    {"_ruleSwitch", "rule_switch", RuleSwitch},
    {"_chatOpponent", "chat_opponent", ChatOpponent},
    {"_chatPlayer", "chat_player", ChatPlayer},
    {"_boardInitialization", "board_initialization", BoardInitialization},
    {"_scoreSelect", "score_select", ScoreSelect},
    {"_scoreSelectFX", "score_select_fx", ScoreSelectFX},
    {"_diceRelease", "dice_release", DiceRelease},
    {"_diceLockPlayer", "dice_lock_player", DiceLockPlayer},
    {"_diceLockOpponent", "dice_lock_opponent", DiceLockOpponent},
    {"_rollButton", "roll_button", RollButton},
    {"_youLose", "you_lose", YouLose},
    {"_youWin", "you_win", YouWin},
    {"_selectDice", "select_dice", SelectDice},
    {"_selectDiceBuy", "select_dice_buy", SelectDiceBuy},
    {"_info", "info", Info},
}};

struct ListDef {
    std::string_view field;
    std::string_view stem;
    int count;
    Buffer (*make)(int);
};

// The game never draws a list's last clip at random, so the random lists carry a spare at the
// end; the landing clips are picked by dice count and have exactly one per group.
constexpr std::array<ListDef, 4> kLists = {{
    {"_scratchClips", "scratch", 3, ScratchStroke},
    {"_typingClips", "typing", 4, Keystroke},
    {"_diceRollClips", "dice_roll", 4, DiceRoll},
    {"_diceClips", "dice_land", 3, DiceLanding},
}};

constexpr std::string_view kMusicField = "_musicSourceHome";
constexpr std::string_view kMusicFile = "music_menu.wav";

Buffer Finish(Buffer b) {
    b = HighPass(b, 25.0);
    TrimTail(b, -60.0, 0.06);
    Fade(b, 0.001, std::min(0.01, SecondsOf(b) / 4));
    NormalizeTo(b, -1.0);
    return b;
}

std::string WavName(std::string_view stem) {
    return std::string(stem) + ".wav";
}

void Usage(std::ostream& err) {
    err << "usage: yatzy-soundgen OUTPUT_DIR\n"
           "Synthesizes the game's sound effects and menu music into OUTPUT_DIR as 16-bit "
           "44.1 kHz WAV files, with "
        << kManifestName << " naming the file of every sound.\n";
}

}  // namespace

SoundSet BuildSoundSet() {
    struct Job {
        std::string name;
        std::future<Buffer> samples;
    };
    // Every sound is independent of the others, so they are rendered side by side.
    std::vector<Job> jobs;
    SoundSet set;
    for (const EffectDef& e : kEffects) {
        jobs.push_back(
            {WavName(e.file), std::async(std::launch::async, [&e] { return Finish(e.make()); })});
        set.manifest.push_back({std::string(e.field), {WavName(e.file)}, false});
    }
    for (const ListDef& l : kLists) {
        ManifestEntry entry{std::string(l.field), {}, true};
        for (int i = 0; i < l.count; ++i) {
            const std::string name = WavName(std::string(l.stem) + "_" + std::to_string(i));
            jobs.push_back(
                {name, std::async(std::launch::async, [&l, i] { return Finish(l.make(i)); })});
            entry.files.push_back(name);
        }
        set.manifest.push_back(std::move(entry));
    }
    auto music = std::async(std::launch::async, MenuMusic);
    for (Job& job : jobs) {
        set.files.push_back({job.name, {job.samples.get()}});
    }
    Stereo tune = music.get();
    set.files.push_back({std::string(kMusicFile), {std::move(tune.left), std::move(tune.right)}});
    set.manifest.push_back({std::string(kMusicField), {std::string(kMusicFile)}, false});
    return set;
}

std::string ManifestJson(const std::vector<ManifestEntry>& manifest) {
    // Appended piece by piece: GCC 12 misreads `"\"" + std::string(s)` as an overlapping copy.
    auto quoted = [](std::string_view s) {
        std::string out;
        out.reserve(s.size() + 2);
        out += '"';
        out += s;
        out += '"';
        return out;
    };
    std::string json = "{\n";
    for (std::size_t i = 0; i < manifest.size(); ++i) {
        const ManifestEntry& e = manifest[i];
        json += "  " + quoted(e.field) + ": ";
        if (e.isList) {
            json += "[";
            for (std::size_t f = 0; f < e.files.size(); ++f) {
                json += (f > 0 ? ", " : "") + quoted(e.files[f]);
            }
            json += "]";
        } else {
            json += quoted(e.files.at(0));
        }
        json += i + 1 < manifest.size() ? ",\n" : "\n";
    }
    return json + "}\n";
}

namespace {

bool WriteBytes(const std::filesystem::path& path, const char* data, std::size_t size,
                std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(data, static_cast<std::streamsize>(size));
    file.close();
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

bool WriteSoundSet(const SoundSet& set, const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const SoundFile& f : set.files) {
        const std::vector<std::uint8_t> wav = EncodeWav(f.channels);
        if (!WriteBytes(dir / f.name, reinterpret_cast<const char*>(wav.data()), wav.size(),
                        error)) {
            return false;
        }
    }
    const std::string json = ManifestJson(set.manifest);
    return WriteBytes(dir / kManifestName, json.data(), json.size(), error);
}

int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].empty() || args[0].front() == '-') {
        Usage(err);
        return 2;
    }
    const std::filesystem::path dir(args[0]);
    // A bad destination is reported before a second is spent on synthesis.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "yatzy-soundgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    const SoundSet set = BuildSoundSet();
    std::string error;
    if (!WriteSoundSet(set, dir, error)) {
        err << "yatzy-soundgen: " << error << "\n";
        return 1;
    }
    out << "yatzy-soundgen: wrote " << set.files.size() << " sounds and " << kManifestName << " to "
        << dir.string() << "\n";
    return 0;
}

}  // namespace Tesk::SoundGen
