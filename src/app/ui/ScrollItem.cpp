#include "app/ui/ScrollItem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::App {

void ScrollItem::SetColor(const Engine::Color& color) {
    for (UI::Image* image : Images) {
        if (image != nullptr) {
            image->Color = color;
        }
    }
    for (UI::Text* text : ItemTexts) {
        if (text != nullptr) {
            text->Color = color;
        }
    }
}

}  // namespace Tesk::App
