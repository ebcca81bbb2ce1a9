#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/SceneNames.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk {

/// The splash scene's loader. Every scene change passes through the splash scene: the
/// loader sets the frame rate, sends a player who has not finished the tutorial into the
/// match, and loads the target in the background behind a progress bar that never moves
/// faster than half its length per second, so the loading screen shows for at least two
/// seconds.
class SceneLoader : public Engine::Component {
public:
    /// The splash scene's pieces the loader drives; all live in the splash scene with it.
    struct View {
        UI::Image* FilledBar = nullptr;
        UI::Image* Bg = nullptr;
        /// Sprite of the background shown on passes after the start-up one.
        std::string LoadingSceneBg;
        Engine::GameObject* GameLogo = nullptr;
        Engine::GameObject* TeskLogo = nullptr;
        Engine::GameObject* LoadingText = nullptr;
    };

    /// Fastest fill rate of the bar, in bar lengths per second.
    static constexpr float kBarSpeed = 0.5f;
    /// Background loads report this progress while their activation is held.
    static constexpr float kLoadedProgress = 0.9f;

    explicit SceneLoader(View view) : _view(std::move(view)) {}

    /// Goes to the menu through the splash scene, which replaces the current scene at once.
    static void LoadMenu(Engine::World& world);
    /// Goes to a match through the splash scene.
    static void LoadGame(Engine::World& world);

    /// The frame rate to ask for on a phone with `systemMemoryMb` megabytes of memory.
    static int32_t FrameRateFor(int32_t systemMemoryMb) { return systemMemoryMb <= 2000 ? 30 : 60; }

    /// The scene this pass leads to, once the loader has started.
    const std::string& Target() const { return _target; }
    /// How full the progress bar is, 0 to 1.
    float FillAmount() const { return _fill; }

protected:
    void Start() override;

private:
    void ShowLoadingLook();
    std::string ChooseTarget(bool tutorialCompleted) const;
    Engine::Task LoadSceneAsync(std::string sceneName);
    Engine::Task AnimateLoadingBarAsync(std::shared_ptr<Engine::AsyncOperation> load);
    void StepFillTowards(float target);

    View _view;
    std::string _target;
    float _fill = 0.0f;
    const std::string _gameSceneName{kGameSceneName};
    const std::string _menuSceneName{kMenuSceneName};
};

}  // namespace Tesk
