#include "app/ui/ShownName.h"

namespace Tesk::App {

std::string ShownName(std::string_view name) {
    // A character is a lead byte and at most three continuation bytes; stray continuation
    // bytes count in fours, so a name of nothing else is cut as well.
    auto continuation = [&](size_t i) {
        return (static_cast<unsigned char>(name[i]) & 0xC0u) == 0x80u;
    };
    size_t end = 0;
    for (int32_t shown = 0; shown < kNameLimit && end < name.size(); ++shown) {
        const size_t start = end++;
        while (end < name.size() && end - start < 4 && continuation(end)) {
            ++end;
        }
    }
    return std::string(name.substr(0, end));
}

}  // namespace Tesk::App
