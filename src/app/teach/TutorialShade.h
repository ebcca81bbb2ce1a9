#pragma once

#include "engine/ui/Graphic.h"

namespace Tesk::App {

/// The tutorial's dimmer: a shade that is also drawn with its holes left open, so what the
/// lesson points at shows at full light and takes the taps, while the rest of the screen is
/// dimmed and deaf.
class TutorialShade : public UI::Shade {
public:
    void Draw(Engine::DrawList& list, const Engine::DrawContext& context) const override;
};

}  // namespace Tesk::App
