#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"

namespace Tesk::Save {

/// What the game knows of one record beside its members (`RecordFields`): the key its file is
/// named by, the name scripts and the tool call it by, and its name in the store's load report.
template <typename T>
struct RecordEntry {
    using Type = T;
    std::string_view Key;
    std::string_view Name;
    std::string_view ReportName;
};

/// The save records, in the order they are loaded and saved. Everything that goes over all the
/// records (the store's load, repair and save, the scripts' edits, the tool's dump and check,
/// the codec, the rules) follows this list, so a new record is one line here.
inline constexpr std::tuple kRecordList{
    RecordEntry<SettingsData>{"hudo9y6", "SettingsData", "_settingsData"},
    RecordEntry<PlayerData>{"jkdyrCs", "PlayerData", "_playerData"},
    RecordEntry<GameData>{"as324ok", "GameData", "_gameData"},
    RecordEntry<MinigameData>{"ktroTR5", "MinigameData", "_minigameData"},
    RecordEntry<DiceData>{"yf45VGl", "DiceData", "_diceData"},
    RecordEntry<StatsData>{"srved45", "StatsData", "_statsData"},
};

inline constexpr std::size_t kRecordCount = std::tuple_size_v<decltype(kRecordList)>;

namespace Detail {
template <typename... T>
std::tuple<T...> TupleOf(const std::tuple<RecordEntry<T>...>&);
template <typename... T>
std::variant<const T*...> ConstPointerOf(const std::tuple<RecordEntry<T>...>&);
template <typename... T>
std::variant<T*...> PointerOf(const std::tuple<RecordEntry<T>...>&);
template <typename T, typename... U>
constexpr bool Listed(const std::tuple<RecordEntry<U>...>&) {
    return (std::is_same_v<T, U> || ...);
}
}  // namespace Detail

/// Whether `T` is one of the listed records.
template <typename T>
concept ListedRecord = Detail::Listed<T>(kRecordList);

/// The entry of record `T`.
template <ListedRecord T>
constexpr const RecordEntry<T>& EntryOf() {
    return std::get<RecordEntry<T>>(kRecordList);
}

/// Calls `visit(entry)` for each record's entry, in the list's order.
template <typename V>
constexpr void ForEachRecordEntry(V&& visit) {
    std::apply([&](const auto&... entry) { (visit(entry), ...); }, kRecordList);
}

/// The place of record `T` in the list.
template <ListedRecord T>
constexpr std::size_t IndexOf() {
    std::size_t at = 0;
    std::size_t i = 0;
    ForEachRecordEntry([&](const auto& entry) {
        if (std::is_same_v<typename std::remove_cvref_t<decltype(entry)>::Type, T>) {
            at = i;
        }
        ++i;
    });
    return at;
}

/// The records' keys in the list's order.
constexpr std::array<std::string_view, kRecordCount> RecordKeys() {
    std::array<std::string_view, kRecordCount> keys{};
    std::size_t i = 0;
    ForEachRecordEntry([&](const auto& entry) { keys[i++] = entry.Key; });
    return keys;
}

/// One value of each record, found by type.
class RecordSet {
public:
    template <ListedRecord T>
    T& Get() {
        return std::get<T>(_records);
    }
    template <ListedRecord T>
    const T& Get() const {
        return std::get<T>(_records);
    }

private:
    decltype(Detail::TupleOf(kRecordList)) _records;
};

/// Calls `visit(entry, record)` for each record of `records` (anything with `Get<T>()`: a
/// `RecordSet`, the store), in the list's order; `entry.Key` is the record's key and
/// `typename std::remove_cvref_t<decltype(entry)>::Type` its type.
template <typename Records, typename V>
void ForEachRecord(Records& records, V&& visit) {
    ForEachRecordEntry([&](const auto& entry) {
        using T = typename std::remove_cvref_t<decltype(entry)>::Type;
        visit(entry, records.template Get<T>());
    });
}

/// A pointer to any one record, for code that keeps its work on records out of its header.
using AnyRecord = decltype(Detail::PointerOf(kRecordList));
using AnyConstRecord = decltype(Detail::ConstPointerOf(kRecordList));

}  // namespace Tesk::Save
