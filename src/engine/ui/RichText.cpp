#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace Tesk::UI {
namespace {

struct NamedColor {
    std::string_view name;
    Engine::Color color;
};

constexpr std::array<NamedColor, 10> kNamed = {{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.63f, 0.13f, 0.94f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
}};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'f') {
        return l - 'a' + 10;
    }
    return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

/// The look in force, with the stacks that closing tags pop.
struct Style {
    std::vector<Engine::Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;

    TextRun Run() const {
        TextRun run;
        if (!colors.empty()) {
            run.Color = colors.back();
        }
        if (!sizes.empty()) {
            run.Size = sizes.back();
        }
        run.Bold = bold > 0;
        run.Italic = italic > 0;
        return run;
    }
};

/// Applies one tag's body (without the angle brackets); false, changing nothing, when it is not
/// a tag of ours.
bool ApplyTag(std::string_view tag, float baseSize, Style& style, std::vector<TextRun>& runs) {
    auto pop = [](auto& stack) {
        if (!stack.empty()) {
            stack.pop_back();
        }
        return true;
    };
    if (tag == "/color") {
        return pop(style.colors);
    }
    if (tag == "/size") {
        return pop(style.sizes);
    }
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
        int& depth = tag.back() == 'b' ? style.bold : style.italic;
        depth = std::max(0, depth + (tag.front() == '/' ? -1 : 1));
        return true;
    }
    if (tag.starts_with("color=")) {
        const auto color = ParseColor(Unquote(tag.substr(6)));
        if (color) {
            style.colors.push_back(*color);
        }
        return color.has_value();
    }
    if (tag.starts_with("size=")) {
        std::string_view v = Unquote(tag.substr(5));
        const bool percent = v.ends_with('%');
        if (percent) {
            v.remove_suffix(1);
        }
        const auto n = ParseNumber(v);
        if (n) {
            style.sizes.push_back(percent ? *n / 100.0f * baseSize : *n);
        }
        return n.has_value();
    }
    if (tag.starts_with("sprite=")) {
        const auto n = ParseNumber(tag.substr(7));
        if (!n || *n < 0.0f) {
            return false;
        }
        TextRun run = style.Run();
        run.SpriteIndex = static_cast<int>(*n);
        runs.push_back(std::move(run));
        return true;
    }
    if (tag.starts_with("sprite name=")) {
        TextRun run = style.Run();
        run.SpriteName = std::string(Unquote(tag.substr(12)));
        if (run.SpriteName.empty()) {
            return false;
        }
        runs.push_back(std::move(run));
        return true;
    }
    return false;
}

}  // namespace

std::optional<Engine::Color> ParseColor(std::string_view value) {
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        std::array<float, 4> channels{0, 0, 0, 1};
        const size_t per = hex.size() == 3 ? 1 : 2;
        for (size_t c = 0; c < hex.size() / per; ++c) {
            int v = 0;
            for (size_t k = 0; k < per; ++k) {
                const auto d = HexDigit(hex[c * per + k]);
                if (!d) {
                    return std::nullopt;
                }
                v = v * 16 + *d;
            }
            channels[c] =
                per == 1 ? static_cast<float>(v * 17) / 255.0f : static_cast<float>(v) / 255.0f;
        }
        return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
    }
    for (const NamedColor& named : kNamed) {
        if (named.name == value) {
            return named.color;
        }
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize) {
    std::vector<TextRun> runs;
    Style style;
    TextRun current = style.Run();
    auto flush = [&] {
        if (!current.Text.empty()) {
            runs.push_back(std::move(current));
        }
        current = style.Run();
    };
    // The first '>' after the last '<' looked at: found again only once passed, so a text of
    // many '<' and no tag costs one pass, not one per '<'.
    size_t close = 0;
    bool closeFound = false;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (!closeFound || (close != std::string_view::npos && close <= i)) {
                close = text.find('>', i + 1);
                closeFound = true;
            }
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                std::vector<TextRun> sprites;
                // A tag changes the look only when it is one of ours: the text so far was
                // begun under the old look and keeps it.
                if (ApplyTag(tag, baseSize, style, sprites)) {
                    flush();
                    for (TextRun& s : sprites) {
                        runs.push_back(std::move(s));
                    }
                    i = close + 1;
                    continue;
                }
            }
        }
        current.Text += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string PlainText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text)) {
        out += run.Text;
    }
    return out;
}

}  // namespace Tesk::UI
