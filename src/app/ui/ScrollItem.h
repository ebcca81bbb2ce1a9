#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// One entry of a snapping carousel: the pictures and labels that take the carousel's
/// highlight colour when the entry is centred and its plain colour otherwise.
class ScrollItem : public Engine::Component {
public:
    std::vector<UI::Image*> Images;
    std::vector<UI::Text*> ItemTexts;

    /// Gives every picture and label of the entry `color`.
    void SetColor(const Engine::Color& color);
};

}  // namespace Tesk::App
