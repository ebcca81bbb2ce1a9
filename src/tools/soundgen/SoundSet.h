#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace Tesk::SoundGen {

/// One output file: its name and its channels (one, or two for the music).
struct SoundFile {
    std::string name;
    std::vector<Buffer> channels;
};

/// A field of the game's sound manager and the file or files it loads: one for a clip,
/// several, in order, for a clip list.
struct ManifestEntry {
    std::string field;
    std::vector<std::string> files;
    bool isList = false;
};

struct SoundSet {
    std::vector<SoundFile> files;
    std::vector<ManifestEntry> manifest;
};

inline constexpr std::string_view kManifestName = "sounds.json";

/// Synthesizes every effect, clip list and the menu music, each effect trimmed, faded at both
/// ends and normalised to -1 dBFS.
SoundSet BuildSoundSet();

/// The manifest as JSON: one member per field, a file name for a clip, an array for a list.
std::string ManifestJson(const std::vector<ManifestEntry>& manifest);

/// Writes every WAV into `dir` (created if missing) and the manifest last, so that a run that
/// fails halfway never leaves a fresh manifest beside stale sounds for the build to trust.
bool WriteSoundSet(const SoundSet& set, const std::filesystem::path& dir, std::string& error);

/// The program: `args` are the arguments after the program's name. Returns the exit status:
/// 0 done, 1 the files could not be written, 2 wrong arguments (usage goes to `err`).
int RunCommandLine(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace Tesk::SoundGen
