#pragma once

#include <nlohmann/json.hpp>

#include "core/math/InfNumber.h"
#include "core/save/RecordList.h"

namespace Tesk::Save {

/// Readable JSON forms of the records for tools: every field under its own name, enums by
/// name, gold as {"text", "exponent", "precision"}.
nlohmann::ordered_json ToJson(const InfNumber& value);
nlohmann::ordered_json ToJson(AnyConstRecord record);
template <ListedRecord T>
nlohmann::ordered_json ToJson(const T& record) {
    return ToJson(AnyConstRecord(&record));
}

}  // namespace Tesk::Save
