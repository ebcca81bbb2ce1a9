#pragma once

#include <filesystem>
#include <string>

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

/// Why `dataDir` cannot keep the player's progress, or empty when it can: its "Data" folder
/// must exist (or be made) and take a new file. Leaves nothing behind.
std::string DataFolderProblem(const std::filesystem::path& dataDir);

/// Shows the player, above every scene, that progress will not be kept; its "OK" button
/// hides it. The object is "StorageNotice", kept across scene changes; showing it again brings
/// the same one back.
void ShowStorageNotice(Engine::World& world);

/// Takes the notice away, if it is there (saving works again).
void HideStorageNotice(Engine::World& world);

}  // namespace Tesk::App
