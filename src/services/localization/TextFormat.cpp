#include "services/localization/TextFormat.h"

#include <vector>

namespace Tesk::Localization {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(pattern.size());
    size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if ((c == '{' || c == '}') && at + 1 < pattern.size() && pattern[at + 1] == c) {
            out += c;
            at += 2;
            continue;
        }
        if (c == '{') {
            size_t end = at + 1;
            size_t index = 0;
            // At most four digits: no table text has thousands of arguments, and no overflow.
            while (end < pattern.size() && end - at <= 4 && pattern[end] >= '0' &&
                   pattern[end] <= '9') {
                index = index * 10 + static_cast<size_t>(pattern[end] - '0');
                ++end;
            }
            if (end > at + 1 && end < pattern.size() && pattern[end] == '}' &&
                index < values.size()) {
                out += values[index];
                at = end + 1;
                continue;
            }
        }
        out += c;
        ++at;
    }
    return out;
}

}  // namespace Tesk::Localization
