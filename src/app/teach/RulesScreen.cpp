#include "app/teach/RulesScreen.h"

#include "app/scenes/SceneKit.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

void RulesScreen::OpenRulesScreen() {
    Enter();
}

RulesScreen& BuildRulesScreen(Engine::World& world, Engine::GameObject& parent) {
    Engine::GameObject& root = SceneKit::MakeStretched(world, parent, "RulesScreen");
    auto& screen = root.AddComponent<RulesScreen>();
    root.SetActive(false);
    return screen;
}

}  // namespace Tesk::App
