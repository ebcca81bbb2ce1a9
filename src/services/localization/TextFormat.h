#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Tesk::Localization {

/// Fills the placeholders of a localized text: "{0}", "{1}" ... take the argument of that
/// index, "{{" and "}}" write one brace. A placeholder without its argument, or a brace that
/// starts none, stays as written, so a wrong table text shows its fault instead of failing.
///   FormatText("Level {0}", {"5"}) == "Level 5"
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace Tesk::Localization
