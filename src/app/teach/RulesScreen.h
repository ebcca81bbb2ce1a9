#pragma once

#include "app/shell/Popup.h"

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

/// How to play: the rules of both variants, over whatever screen opened it.
class RulesScreen : public UI::Popup {
public:
    void OpenRulesScreen();
};

/// The rules screen, hidden until opened, stretched over `parent`.
RulesScreen& BuildRulesScreen(Engine::World& world, Engine::GameObject& parent);

}  // namespace Tesk::App
