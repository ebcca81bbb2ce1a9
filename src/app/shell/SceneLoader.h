#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/AppContext.h"
#include "app/shell/SceneRouter.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::App {

/// The splash scene's loader. Every scene change passes through the splash scene (the
/// context's `SceneRouter` records where to): the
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

    SceneLoader(View view, App::AppContext& context) : _view(std::move(view)), _context(context) {}

    /// The frame rate to ask for on a phone with `systemMemoryMb` megabytes of memory.
    static int32_t FrameRateFor(int32_t systemMemoryMb) { return systemMemoryMb <= 2000 ? 30 : 60; }

    /// The scene this pass leads to, once the loader has started.
    std::string_view Target() const { return App::SceneName(_target); }
    /// How full the progress bar is, 0 to 1.
    float FillAmount() const { return _fill; }

protected:
    void Start() override;

private:
    void ShowLoadingLook();
    Engine::Task LoadSceneAsync(std::string_view sceneName);
    Engine::Task AnimateLoadingBarAsync(std::shared_ptr<Engine::AsyncOperation> load);
    void StepFillTowards(float target);

    View _view;
    App::AppContext& _context;
    App::SceneId _target = App::SceneId::Menu;
    float _fill = 0.0f;
};

}  // namespace Tesk::App
