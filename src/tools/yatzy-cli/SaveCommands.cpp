#include <array>
#include <filesystem>
#include <iostream>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "CommandOptions.h"
#include "Commands.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/log/Log.h"
#include "core/prefs/Preferences.h"
#include "core/save/CatalogueOfConfig.h"
#include "core/save/FileManager.h"
#include "core/save/RecordJson.h"
#include "core/save/RecordList.h"
#include "core/save/SaveGame.h"
#include "core/util/DataPath.h"

namespace YatzyCli {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
namespace Save = Tesk::Save;

constexpr std::string_view kSaveUsage =
    "usage: yatzy-cli save dump [--data-dir D]    the six records as the game would load them\n"
    "       yatzy-cli save check [--data-dir D]   which save files and prefs.json are "
    "present,\n"
    "                                             readable or damaged\n"
    "D defaults to $YATZY_DATA_DIR, else $XDG_DATA_HOME/yatzy or ~/.local/share/yatzy.\n"
    "Nothing is written. Each problem is one line on standard error. Exit status 1 when\n"
    "there is nothing to read, and for check also when a file is missing or damaged.\n";

fs::path DataDir(const Options& options) {
    std::optional<fs::path> dir;
    if (const auto given = options.Get("--data-dir")) {
        if (given->empty()) {
            throw UsageError("--data-dir needs a folder, not an empty name");
        }
        dir = fs::path(std::string(*given));
    }
    return Tesk::PersistentDataPath(dir);
}

/// One save file: its key and the record it holds.
struct SaveFile {
    std::string_view Key;
    std::string_view Record;
};

constexpr std::array<SaveFile, Save::kRecordCount> SaveFiles() {
    std::array<SaveFile, Save::kRecordCount> files{};
    size_t i = 0;
    Save::ForEachRecordEntry([&](const auto& entry) { files[i++] = {entry.Key, entry.Name}; });
    return files;
}

constexpr std::array<SaveFile, Save::kRecordCount> kFiles = SaveFiles();

// Why `data` has nothing to read, or empty when it holds at least one save file. A fresh
// folder is worth saying: a designer pointing at the wrong place must not see defaults.
std::string NothingToRead(const fs::path& data) {
    std::error_code ec;
    const fs::file_status status = fs::status(data, ec);
    if (!fs::exists(status)) {
        return "there is no data folder at " + data.string();
    }
    if (!fs::is_directory(status)) {
        return data.string() + " is not a folder";
    }
    for (const SaveFile& file : kFiles) {
        const fs::path path = data / "Data" / (std::string(file.Key) + ".dat");
        // Anything named like a record (a link loop included) is for the check to judge.
        if (fs::exists(fs::symlink_status(path, ec))) {
            return {};
        }
        if (ec && ec != std::errc::no_such_file_or_directory) {
            // A folder the tool may not look into is not an empty one.
            return {};
        }
    }
    return data.string() + " holds no save files (the game has not saved there yet)";
}

/// What reading one save file found.
struct FileState {
    enum class Kind { Missing, Readable, Damaged } State = Kind::Missing;
    std::string Error;
    uintmax_t Bytes = 0;
};

template <typename T>
FileState Inspect(std::string_view key) {
    FileState state;
    const fs::path path = Save::FileManager::PathFor(key);
    // The store's own three states: a link loop or a FIFO is damage, not "missing".
    auto result = Save::FileManager::Load<T>(key);
    if (!result) {
        state.State = FileState::Kind::Damaged;
        state.Error = result.Error();
    } else if (result.Value()) {
        std::error_code ec;
        state.State = FileState::Kind::Readable;
        state.Bytes = fs::file_size(path, ec);
    }
    return state;
}

std::array<FileState, Save::kRecordCount> InspectAll() {
    std::array<FileState, Save::kRecordCount> states;
    size_t i = 0;
    Save::ForEachRecordEntry([&](const auto& entry) {
        states[i++] = Inspect<typename std::remove_cvref_t<decltype(entry)>::Type>(entry.Key);
    });
    return states;
}

constexpr std::string_view kPrefsFile = "prefs.json";

FileState InspectPrefs(const fs::path& data) {
    FileState state;
    const fs::path path = data / kPrefsFile;
    const auto contents = Tesk::JsonFilePreferences::Read(path);
    if (!contents) {
        state.State = FileState::Kind::Damaged;
        state.Error = contents.Error();
    } else if (contents.Value()) {
        std::error_code ec;
        state.State = FileState::Kind::Readable;
        state.Bytes = fs::file_size(path, ec);
    }
    return state;
}

// The line for the preferences when the game would not read them as they are; returns 1 then.
int ReportPrefsProblem(const FileState& s, std::string_view consequence, std::ostream& err) {
    if (s.State == FileState::Kind::Readable) {
        return 0;
    }
    err << "yatzy-cli: " << kPrefsFile << " "
        << (s.State == FileState::Kind::Missing ? "is missing" : "is damaged (" + s.Error + ")")
        << consequence << '\n';
    return 1;
}

// One readable line per file the game would not load as it is; returns how many.
int ReportProblems(const std::array<FileState, Save::kRecordCount>& states,
                   std::string_view consequence, std::ostream& err) {
    int problems = 0;
    for (size_t i = 0; i < kFiles.size(); ++i) {
        const FileState& s = states[i];
        if (s.State == FileState::Kind::Readable) {
            continue;
        }
        ++problems;
        err << "yatzy-cli: " << kFiles[i].Key << ".dat (" << kFiles[i].Record << ") ";
        if (s.State == FileState::Kind::Missing) {
            err << "is missing";
        } else {
            // The reader's message may start with the file's name, said already.
            const std::string name = std::string(kFiles[i].Key) + ".dat: ";
            err << "is damaged ("
                << (s.Error.starts_with(name) ? s.Error.substr(name.size()) : s.Error) << ")";
        }
        err << consequence << '\n';
    }
    return problems;
}

// Loads as the game does at start, writing nothing: read-only preferences, and the records
// stay in memory. The store's own log lines are for the game's log, not for this output.
int Dump(const Options& options, Io io, std::ostream& err) {
    const fs::path data = DataDir(options);
    if (const std::string nothing = NothingToRead(data); !nothing.empty()) {
        err << "yatzy-cli: " << nothing << '\n';
        return 1;
    }
    auto configs = Configuration::LoadConfigs(AssetsDir() / "config");
    if (!configs) {
        throw UsageError("cannot read the game's content: " + configs.Error());
    }
    Configuration::Configs tables(std::move(configs).Value());

    Save::FileManager::SetPersistentDataPath(data);
    ReportProblems(InspectAll(), ": shown with new values, as the game would repair it", err);
    ReportPrefsProblem(InspectPrefs(data), ": read as empty preferences, as the game would", err);

    Tesk::Log::SetSink([](Tesk::LogLevel, std::string_view) {});
    Tesk::JsonFilePreferences prefs(data / "prefs.json", /*readOnly=*/true);
    Save::CatalogueOfConfig catalogue(tables.Dice());
    Save::SaveGame store(prefs, catalogue);
    store.SetReadOnly(true);
    store.Load();
    Tesk::Log::SetSink({});

    Json out;
    Save::ForEachRecord(store, [&](const auto& entry, const auto& record) {
        out[std::string(entry.Name)] = Save::ToJson(record);
    });
    io.out << out.dump() << '\n';
    return 0;
}

int Check(const Options& options, Io io, std::ostream& err) {
    const fs::path data = DataDir(options);
    if (const std::string nothing = NothingToRead(data); !nothing.empty()) {
        err << "yatzy-cli: " << nothing << '\n';
        return 1;
    }
    Save::FileManager::SetPersistentDataPath(data);
    const std::array<FileState, Save::kRecordCount> states = InspectAll();
    const FileState prefs = InspectPrefs(data);
    bool damaged = false;
    Json files = Json::array();
    const auto describe = [&](std::string file, const FileState& state) {
        Json j;
        j["file"] = std::move(file);
        switch (state.State) {
            case FileState::Kind::Missing:
                j["state"] = "missing";
                break;
            case FileState::Kind::Readable:
                j["state"] = "readable";
                j["bytes"] = state.Bytes;
                break;
            case FileState::Kind::Damaged:
                j["state"] = "damaged";
                j["error"] = state.Error;
                damaged = true;
                break;
        }
        files.push_back(std::move(j));
    };
    for (size_t i = 0; i < kFiles.size(); ++i) {
        describe(std::string(kFiles[i].Key) + ".dat", states[i]);
    }
    describe(std::string(kPrefsFile), prefs);
    Json out;
    out["dataDir"] = Save::FileManager::DataPath().string();
    out["files"] = std::move(files);
    out["damaged"] = damaged;
    io.out << out.dump() << '\n';
    const int problems =
        ReportProblems(states, ": the game would start this record anew", err) +
        ReportPrefsProblem(prefs,
                           prefs.State == FileState::Kind::Missing
                               ? ": the game would start with empty preferences"
                               : ": the game would set it aside and start with empty preferences",
                           err);
    return problems > 0 ? 1 : 0;
}

}  // namespace

int RunSave(std::span<const std::string_view> args, Io io, std::ostream& err) {
    if (args.empty()) {
        throw UsageError("save needs a subcommand: dump or check");
    }
    if (args[0] == "--help" || args[0] == "-h") {
        io.out << kSaveUsage;
        return 0;
    }
    const Options options = ParseOptions(args.subspan(1), {"--data-dir"});
    if (options.help) {
        io.out << kSaveUsage;
        return 0;
    }
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    if (args[0] == "dump") {
        return Dump(options, io, err);
    }
    if (args[0] == "check") {
        return Check(options, io, err);
    }
    throw UsageError("unknown save subcommand '" + std::string(args[0]) + "' (dump or check)");
}

}  // namespace YatzyCli
