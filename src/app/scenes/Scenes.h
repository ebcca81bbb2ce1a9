#pragma once

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

struct AppContext;

/// Every builder borrows the run's context; the scene's components keep what they need of it.
/// Builds the splash scene: the start-up screen and the loading screen of every scene change.
void BuildSplashScene(Engine::World& world, AppContext& context);
/// Builds the menu scene: the player's home between matches.
void BuildMenuScene(Engine::World& world, AppContext& context);
/// Builds the game scene: the match (and the tutorial in the first one).
void BuildGameScene(Engine::World& world, AppContext& context);

}  // namespace Tesk::App
