#pragma once

#include <string_view>

namespace Tesk::Engine {
class World;
}

namespace Tesk::App {

/// The scenes a run moves between. The mini-game hub opens over the menu, in its overlay
/// stack, not as a scene of its own.
enum class SceneId { Splash, Menu, Game };

/// The scene's name as the world knows it ("0_SplashScreen", "1_Menu", "2_Game").
std::string_view SceneName(SceneId scene);

/// The one way between scenes. Every change passes through the splash scene: `Load` records
/// the target and loads the splash scene at once, whose loader asks `Resolve` where the pass
/// leads and loads it behind the loading bar. It also knows whether the run's first pass (the
/// start-up, with its company look) is still under way.
class SceneRouter {
public:
    explicit SceneRouter(Engine::World& world) : _world(world) {}

    /// Goes to `target` through the splash scene, which replaces the current scene at once.
    void Load(SceneId target);

    /// The scene the current or next pass through the splash scene leads to.
    SceneId Target() const { return _target; }

    /// Where a pass asked to lead to `asked` goes. The tutorial runs inside the first match,
    /// so a player who has not finished it goes there whatever was asked; the splash scene is
    /// never a target.
    static SceneId Route(SceneId asked, bool tutorialCompleted);
    /// Applies `Route` to the current target, keeps the outcome as the target and returns it.
    SceneId Resolve(bool tutorialCompleted);

    /// Whether the run's start-up pass has not yet handed over to its target.
    bool FirstPass() const { return _firstPass; }
    /// The start-up pass has handed over: every later pass shows the loading look.
    void EndFirstPass() { _firstPass = false; }

private:
    Engine::World& _world;
    SceneId _target = SceneId::Menu;
    bool _firstPass = true;
};

}  // namespace Tesk::App
