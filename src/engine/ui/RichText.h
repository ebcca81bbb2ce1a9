#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/TextRun.h"

namespace Tesk::UI {

// The runs are what the renderer draws; the widgets keep their short names.
using Engine::TextAlignment;
using Engine::TextRun;

/// Splits a text with inline tags into runs. Understood: <sprite=N>, <sprite name="X">,
/// <color=name> and <color=#RGB / #RRGGBB / #RRGGBBAA> ... </color>, <size=N> or <size=N%>
/// ... </size> (percent of `baseSize`), <b>, <i>. Tags nest; anything else that looks like a
/// tag is kept as text, so a stray '<' shows as written.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize = 0.0f);

/// The text with every understood tag removed and each sprite left out: what a reader sees,
/// minus the icons.
std::string PlainText(std::string_view text);

/// A colour by name ("yellow") or hex code ("#E7C609"), as the colour tag takes it.
std::optional<Engine::Color> ParseColor(std::string_view value);

}  // namespace Tesk::UI
