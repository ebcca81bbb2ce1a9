// Feeds arbitrary text to the saved match's reader. Whatever it accepts must write back to a
// text that reads again as the same match.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/match/SavedMatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = Tesk::ReadSavedMatch(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) {
        return 0;
    }
    const std::string first = Tesk::ToJson(read.Value());
    auto again = Tesk::ReadSavedMatch(first);
    if (!again || Tesk::ToJson(again.Value()) != first) {
        __builtin_trap();
    }
    return 0;
}
