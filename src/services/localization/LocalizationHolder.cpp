#include "services/localization/LocalizationHolder.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace Tesk::Localization {

void LocalizationHolder::Awake() {
    if (LocalizationManager::Instance() != nullptr) {
        GetGameObject().Destroy();
        return;
    }
    GetGameObject().DontDestroyOnLoad();
    _manager = std::make_unique<LocalizationManager>(GetEngine().GetTextResources());
    LocalizationManager::Register(*_manager);
}

void LocalizationHolder::OnDestroy() {
    _manager.reset();  // unregisters itself
}

}  // namespace Tesk::Localization
