#include "services/localization/LocalizedText.h"

#include "core/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tesk::Localization {

void LocalizedTextBase::Awake() {
    UI::Text* text = GetGameObject().GetComponent<UI::Text>();
    Found(text);
    if (text == nullptr) {
        if (WarnWithoutText()) {
            Log::Warning("Localization: \"" + GetGameObject().Name() +
                         "\" has no text element for the key \"" + textName + "\"");
        }
    } else if (!textName.empty()) {
        text->String = LocalizationManager::GetLocalizedText(textName, textType);
    }
    DestroySelf();
}

}  // namespace Tesk::Localization
