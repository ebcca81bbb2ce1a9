#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace Tesk::UI {

/// A label. Its string may carry inline tags (icons, colours, sizes); `Runs` gives the
/// parsed pieces to the renderer (parsed again only when the string or size changes) and
/// `Plain` what a test reads.
class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }

    std::string String;
    float FontSize = 48.0f;
    TextAlignment Alignment = TextAlignment::Center;

    const std::vector<TextRun>& Runs() const;
    std::string Plain() const { return PlainText(String); }
    /// The size the text takes wrapped at `wrapWidth` (0: one line per paragraph), as the
    /// engine's renderer measures it: what a bubble or a button sizes itself by.
    Engine::Vec2 PreferredSize(float wrapWidth = 0.0f) const;

    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;

private:
    mutable std::string _parsedString;
    mutable float _parsedSize = -1.0f;
    mutable std::vector<TextRun> _runs;
};

}  // namespace Tesk::UI
