#pragma once

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

class IMiniGameHub;

// Each game's view, built hidden under `parent` (the hub's frame); showing it starts the game,
// and it plays through `hub`.

/// The prize wheel: "SpinMiniGame".
Engine::GameObject& BuildPrizeWheel(Engine::World& world, Engine::GameObject& parent,
                                    IMiniGameHub& hub);
/// The scratch cards: "ScratchMiniGame".
Engine::GameObject& BuildScratchCards(Engine::World& world, Engine::GameObject& parent,
                                      IMiniGameHub& hub);
/// Seven up seven down: "SevenUpDown".
Engine::GameObject& BuildSevenUpDown(Engine::World& world, Engine::GameObject& parent,
                                     IMiniGameHub& hub);

}  // namespace Tesk::App
