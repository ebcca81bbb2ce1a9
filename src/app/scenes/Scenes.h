#pragma once

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

/// Builds the splash scene: the start-up screen and the loading screen of every scene change.
void BuildSplashScene(Engine::World& world);
/// Builds the menu scene: the player's home between matches.
void BuildMenuScene(Engine::World& world);
/// Builds the game scene: for now its title and the button back to the menu.
void BuildGameScene(Engine::World& world);

}  // namespace Tesk::App
