#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include "core/config/DiceConfig.h"
#include "core/config/ProfileConfig.h"
#include "core/config/RoomConfig.h"
#include "core/util/Expected.h"

namespace Configuration {

/// The files of the configuration directory, as the error messages name them.
inline constexpr std::string_view kRoomsFile = "rooms.json";
inline constexpr std::string_view kDiceFile = "dice.json";
inline constexpr std::string_view kProfileFile = "profile.json";

/// A checked table, or the error that refused it: one line naming the file, the entry and the
/// broken rule, such as `rooms.json: Rooms[3] "Gold Lounge": BetStep 300 does not divide
/// MinBet 1000`.
template <typename T>
using ConfigResult = Tesk::Expected<T>;

/// The three tables the game reads for the whole run.
struct ConfigTables {
    RoomConfig RoomTable;
    DiceConfig DiceTable;
    ProfileConfig ProfileTable;
};

/// Parses and checks the text of rooms.json. The text is untrusted: any fault is an error.
ConfigResult<RoomConfig> ParseRoomConfig(std::string_view text);
/// Parses and checks dice.json, keeping the authored order of the catalogue.
ConfigResult<DiceConfig> ParseDiceConfig(std::string_view text);
/// Parses and checks profile.json.
ConfigResult<ProfileConfig> ParseProfileConfig(std::string_view text);

/// Reads rooms.json, dice.json and profile.json from `directory` (the game's assets/config);
/// the first file that is missing, unreadable or breaks a rule gives the error.
ConfigResult<ConfigTables> LoadConfigs(const std::filesystem::path& directory);

}  // namespace Configuration
