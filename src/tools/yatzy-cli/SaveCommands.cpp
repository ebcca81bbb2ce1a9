#include <filesystem>
#include <iostream>
#include <optional>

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
#include "core/save/SaveGame.h"
#include "core/util/DataPath.h"

namespace YatzyCli {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
namespace Save = Tesk::Save;

fs::path DataDir(const Options& options) {
    std::optional<fs::path> dir;
    if (const auto given = options.Get("--data-dir")) {
        dir = fs::path(std::string(*given));
    }
    return Tesk::PersistentDataPath(dir);
}

// Loads as the game does at start, writing nothing: read-only preferences, and the records
// stay in memory. Log lines the store writes go to standard error.
int Dump(const Options& options, Io io, std::ostream& err) {
    const fs::path data = DataDir(options);
    auto configs = Configuration::LoadConfigs(AssetsDir() / "config");
    if (!configs) {
        throw UsageError("cannot read the game's content: " + configs.Error());
    }
    Configuration::Configs tables(std::move(configs).Value());
    Configuration::Configs::Register(tables);

    Tesk::Log::SetSink([&err](Tesk::LogLevel, std::string_view line) { err << line << '\n'; });
    Tesk::JsonFilePreferences prefs(data / "prefs.json", /*readOnly=*/true);
    Save::FileManager::SetPersistentDataPath(data);
    Save::CatalogueOfConfig catalogue(Configuration::Configs::DiceConfig());
    Save::SaveGame store(prefs, catalogue);
    store.SetReadOnly(true);
    Save::SaveGame::SetInstance(&store);
    store.Load();
    Save::SaveGame::SetInstance(nullptr);
    Tesk::Log::SetSink({});

    Json out;
    out["SettingsData"] = Save::ToJson(store.SettingsData());
    out["PlayerData"] = Save::ToJson(store.PlayerData());
    out["GameData"] = Save::ToJson(store.GameData());
    out["MinigameData"] = Save::ToJson(store.MiniGameData());
    out["DiceData"] = Save::ToJson(store.DiceData());
    out["StatsData"] = Save::ToJson(store.StatsData());
    io.out << out.dump() << '\n';
    return 0;
}

template <typename T>
Json CheckOne(std::string_view key, bool& damaged) {
    Json j;
    j["file"] = std::string(key) + ".dat";
    const fs::path path = Save::FileManager::PathFor(key);
    auto result = Save::FileManager::Load<T>(key);
    if (!result) {
        j["state"] = "damaged";
        j["error"] = result.Error();
        damaged = true;
    } else if (!result.Value()) {
        j["state"] = "missing";
    } else {
        j["state"] = "readable";
        std::error_code ec;
        j["bytes"] = fs::file_size(path, ec);
    }
    return j;
}

int Check(const Options& options, Io io) {
    Save::FileManager::SetPersistentDataPath(DataDir(options));
    bool damaged = false;
    Json files = Json::array();
    files.push_back(CheckOne<Save::SettingsData>(Save::SaveGame::SettingsDataKey, damaged));
    files.push_back(CheckOne<Save::PlayerData>(Save::SaveGame::PlayerDataKey, damaged));
    files.push_back(CheckOne<Save::GameData>(Save::SaveGame::GameDataKey, damaged));
    files.push_back(CheckOne<Save::MinigameData>(Save::SaveGame::MiniGameDataKey, damaged));
    files.push_back(CheckOne<Save::DiceData>(Save::SaveGame::DiceDataKey, damaged));
    files.push_back(CheckOne<Save::StatsData>(Save::SaveGame::StatsDataKey, damaged));
    Json out;
    out["dataDir"] = Save::FileManager::DataPath().string();
    out["files"] = std::move(files);
    out["damaged"] = damaged;
    io.out << out.dump() << '\n';
    return damaged ? 1 : 0;
}

}  // namespace

int RunSave(std::span<const std::string_view> args, Io io, std::ostream& err) {
    if (args.empty()) {
        throw UsageError("save needs a subcommand: dump or check");
    }
    const Options options = ParseOptions(args.subspan(1), {"--data-dir"});
    if (!options.positional.empty()) {
        throw UsageError("unexpected argument '" + std::string(options.positional[0]) + "'");
    }
    if (args[0] == "dump") {
        return Dump(options, io, err);
    }
    if (args[0] == "check") {
        return Check(options, io);
    }
    throw UsageError("unknown save subcommand '" + std::string(args[0]) + "' (dump or check)");
}

}  // namespace YatzyCli
