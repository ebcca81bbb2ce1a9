#include "engine/ui/Text.h"

#include "engine/Engine.h"
#include "engine/render/DrawContext.h"
#include "engine/ui/RectMask.h"

namespace Tesk::UI {

const std::vector<TextRun>& Text::Runs() const {
    if (_parsedSize != FontSize || _parsedString != String) {
        _runs = ParseRichText(String, FontSize);
        _parsedString = String;
        _parsedSize = FontSize;
    }
    return _runs;
}

Engine::Vec2 Text::PreferredSize(float wrapWidth) const {
    return GetEngine().GetRenderer().MeasureText(Runs(), FontSize, wrapWidth);
}

void Text::Draw(Engine::DrawList& list, const Engine::DrawContext& context) const {
    Engine::Color tint = Color;
    tint.a *= context.Alpha;
    if (tint.a <= 0.0f || !Overlaps(list.CurrentClip(), context.Bounds())) {
        return;
    }
    list.AddText({context.Matrix, context.Local, &Runs(), FontSize, tint, Alignment});
}

}  // namespace Tesk::UI
