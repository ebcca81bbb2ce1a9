// Feeds arbitrary text to the prefs.json reader. Whatever it accepts must be written back to a
// text that reads as the same contents and writes the same text again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/prefs/Preferences.h"

using Tesk::JsonFilePreferences;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read =
        JsonFilePreferences::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        return 0;
    }
    const std::string first = JsonFilePreferences::Format(read.Value());
    auto again = JsonFilePreferences::Parse(first);
    if (!again || JsonFilePreferences::Format(again.Value()) != first ||
        again.Value().Foreign != read.Value().Foreign ||
        again.Value().Values.size() != read.Value().Values.size()) {
        __builtin_trap();
    }
    return 0;
}
