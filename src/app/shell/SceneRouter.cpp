#include "app/shell/SceneRouter.h"

#include "app/shell/SceneNames.h"
#include "engine/scene/World.h"

namespace Tesk::App {

std::string_view SceneName(SceneId scene) {
    switch (scene) {
        case SceneId::Splash:
            return kSplashSceneName;
        case SceneId::Menu:
            return kMenuSceneName;
        case SceneId::Game:
            return kGameSceneName;
    }
    return kMenuSceneName;
}

void SceneRouter::Load(SceneId target) {
    _target = target;
    _world.LoadScene(kSplashSceneName);
}

SceneId SceneRouter::Route(SceneId asked, bool tutorialCompleted) {
    if (!tutorialCompleted) {
        return SceneId::Game;
    }
    return asked == SceneId::Game ? SceneId::Game : SceneId::Menu;
}

SceneId SceneRouter::Resolve(bool tutorialCompleted) {
    _target = Route(_target, tutorialCompleted);
    return _target;
}

}  // namespace Tesk::App
