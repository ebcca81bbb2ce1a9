#pragma once

#include <string>
#include <string_view>

#include "core/util/Expected.h"

namespace Tesk::Save {

class SaveGame;

/// Sets one plain member of a live record from text, for scripts and tools that set up a
/// player's state: `SetRecordField(store, "PlayerData", "Gold", "50")`. Numbers, `true` and
/// `false`, text (`null` empties an optional name), gold as a decimal number, enumerations by
/// their integer. The record is marked dirty and its change events are raised (gold,
/// experience, avatar). Returns an error message, empty on success, and then changes nothing:
/// a nested member or a list cannot be set, and neither can a value the save reader would
/// refuse when the game next starts (out of the member's range, an enumeration's, or the
/// record's rules).
std::string SetRecordField(SaveGame& store, std::string_view record, std::string_view field,
                           std::string_view value);

/// What `SetRecordField` would say of the edit on a new player's records, without a store:
/// for checking a script's edits when it is read.
std::string CheckRecordField(std::string_view record, std::string_view field,
                             std::string_view value);

/// One member of a live record as text, in the form `SetRecordField` reads: numbers and
/// `true`/`false` as JSON writes them, text as it is (`null` when an optional name is empty),
/// gold as its short text ("5K"), enumerations by name; a nested member or list as JSON.
Expected<std::string> RecordFieldText(SaveGame& store, std::string_view record,
                                      std::string_view field);

}  // namespace Tesk::Save
