#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace Tesk::UI {

enum class TextAlignment : uint8_t { Left, Center, Right };

/// A label. Its string may carry inline tags (icons, colours, sizes); `Runs` gives the
/// parsed pieces to the renderer and `Plain` what a test reads.
class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }

    std::string String;
    float FontSize = 48.0f;
    TextAlignment Alignment = TextAlignment::Center;

    std::vector<TextRun> Runs() const { return ParseRichText(String, FontSize); }
    std::string Plain() const { return PlainText(String); }
};

}  // namespace Tesk::UI
