#include "app/ui/ShownName.h"

#include <algorithm>
#include <vector>

#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// Long names shrink toward the caption size rather than run out of their box; with
// `shorten`, one still too wide at that size loses its last letters to an ellipsis.
void FitOneLine(UI::Text* text, float body, bool shorten) {
    if (text == nullptr) {
        return;
    }
    const auto* rect = text->GetGameObject().GetComponent<UI::RectTransform>();
    const float room = rect != nullptr ? rect->LocalRect().Size.x : 0.0f;
    text->FontSize = body;
    const float width = text->PreferredSize().x;
    if (room <= 0.0f || width <= room) {
        return;
    }
    text->FontSize = std::max(App::Theme::TextSize::Caption, body * room / width);
    if (!shorten || text->PreferredSize().x <= room) {
        return;
    }
    // The longest start that fits with the ellipsis, by halving: a start is never narrower
    // than a shorter one, so a few measurements find it whatever the length. `starts[k]` is
    // the bytes of the first k characters; at least one character goes.
    const std::string whole = text->String;
    std::vector<size_t> starts{0};
    for (size_t i = 1; i < whole.size(); ++i) {
        if ((static_cast<unsigned char>(whole[i]) & 0xC0u) != 0x80u) {
            starts.push_back(i);
        }
    }
    auto shortened = [&](size_t kept) { return whole.substr(0, starts[kept]) + "\u2026"; };
    size_t low = 0;
    size_t high = starts.size() - 1;
    while (low < high) {
        const size_t middle = (low + high + 1) / 2;
        text->String = shortened(middle);
        if (text->PreferredSize().x <= room) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    text->String = shortened(low);
}

}  // namespace Tesk::App
