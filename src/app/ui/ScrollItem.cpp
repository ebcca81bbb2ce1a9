#include "app/ui/ScrollItem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::UI {

void ScrollItem::SetColor(const Engine::Color& color) {
    for (Image* image : Images) {
        if (image != nullptr) {
            image->Color = color;
        }
    }
    for (Text* text : ItemTexts) {
        if (text != nullptr) {
            text->Color = color;
        }
    }
}

}  // namespace Tesk::UI
