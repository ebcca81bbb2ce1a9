#include "backend-sdl/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace Tesk::Sdl {
namespace {

using Engine::KeyCode;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

constexpr std::array<std::pair<std::string_view, KeyCode>, 12> kNamed{{
    {"Escape", KeyCode::Escape},
    {"Back", KeyCode::Escape},
    {"AC_Back", KeyCode::Escape},
    {"Return", KeyCode::Return},
    {"Enter", KeyCode::Return},
    {"Space", KeyCode::Space},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
}};

KeyCode Offset(KeyCode first, int by) {
    return static_cast<KeyCode>(static_cast<int>(first) + by);
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (const auto& [text, key] : kNamed) {
        if (SameIgnoringCase(name, text)) {
            return key;
        }
    }
    if (name.size() == 1) {
        return KeyForCharacter(name[0]);
    }
    if (name.size() == 6 && SameIgnoringCase(name.substr(0, 5), "Alpha") &&
        std::isdigit(static_cast<unsigned char>(name[5]))) {
        return Offset(KeyCode::Alpha0, name[5] - '0');
    }
    if ((name.size() == 2 || name.size() == 3) && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) {
            return Offset(KeyCode::F1, n - 1);
        }
    }
    return std::nullopt;
}

std::optional<KeyCode> KeyForCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
        return Offset(KeyCode::A, std::tolower(u) - 'a');
    }
    if (std::isdigit(u)) {
        return Offset(KeyCode::Alpha0, c - '0');
    }
    if (c == ' ') {
        return KeyCode::Space;
    }
    return std::nullopt;
}

}  // namespace Tesk::Sdl
