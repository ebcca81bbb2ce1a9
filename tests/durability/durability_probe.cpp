// Saves progress into a data folder, or prints what a data folder holds, as the game would:
//   durability_probe save DIR N [--writer]   experience N and N solo games played, saved and
//                                            flushed (through the writer thread with --writer)
//   durability_probe show DIR                prints "<experience> <games played> <FirstTime>"
// The power-cut test runs it against a filesystem image it copies right after a save.
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"

namespace {

namespace Save = Tesk::Save;

class OneDie final : public Save::IDiceCatalogue {
public:
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{1, false}}; }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 2 ? argv[1] : "";
    if ((verb != "save" || argc < 4) && verb != "show") {
        std::cerr << "usage: durability_probe save DIR N [--writer] | show DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    Tesk::JsonFilePreferences prefs(dir / "prefs.json", verb == "show");
    Save::FileManager::SetPersistentDataPath(dir);
    OneDie dice;
    Save::SaveGame store(prefs, dice);
    store.SetReadOnly(verb == "show");
    store.Load();
    if (verb == "show") {
        std::cout << store.PlayerData().Experience << ' '
                  << store.StatsData().SoloGameStats.GamesPlayed << ' ' << prefs.GetInt("FirstTime")
                  << '\n';
        return 0;
    }
    const long value = std::strtol(argv[3], nullptr, 10);
    if (argc > 4 && std::string(argv[4]) == "--writer") {
        store.UseWriterThread();
    }
    // Small values stay below the first level, so experience reads back as written.
    store.PlayerData().Experience = value;
    store.PlayerData().Dirty = true;
    store.StatsData().SoloGameStats.GamesPlayed = value;
    store.StatsData().Dirty = true;
    store.Save();
    store.FinishWrites();
    return 0;
}
