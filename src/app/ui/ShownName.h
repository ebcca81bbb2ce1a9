#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tesk::UI {
class Text;
}

namespace Tesk::App {

/// Most characters (code points) a player's name keeps: what the profile's name field takes.
inline constexpr int32_t kNameLimit = 24;

/// A name as a screen shows it: its first `kNameLimit` characters, cut between two characters.
/// A record from an old or edited file may hold a name of any length; only what is shown is
/// cut, so laying it out costs what its label holds. Reads at most the bytes it keeps.
std::string ShownName(std::string_view name);

/// Keeps a name on one line of its box: a long one shrinks from `body` toward the caption size
/// rather than run out of the box; with `shorten`, one still too wide at that size loses its
/// last letters to an ellipsis.
void FitOneLine(UI::Text* text, float body, bool shorten = false);

}  // namespace Tesk::App
