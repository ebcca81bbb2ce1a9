#pragma once

#include <optional>
#include <string_view>

#include "engine/input/Input.h"

namespace Tesk::Sdl {

/// The engine key called `name` in scripts ("Escape", "Back", "Return", "A", "Alpha1", "1",
/// "F5"); case does not matter.
std::optional<Engine::KeyCode> KeyFromName(std::string_view name);

/// The key that types `c` (letters, digits, space), if any.
std::optional<Engine::KeyCode> KeyForCharacter(char c);

}  // namespace Tesk::Sdl
