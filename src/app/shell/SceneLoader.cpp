#include "app/shell/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "app/shell/CloudController.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"

namespace Tesk::App {

void SceneLoader::Start() {
    Engine::Engine& engine = GetEngine();
    engine.GetTime().TargetFrameRate = FrameRateFor(engine.GetSystem().SystemMemorySize);

    App::SceneRouter& router = *_context.Router;
    if (!router.FirstPass()) {
        ShowLoadingLook();
    }
    // The store has loaded the records before this scene started: it is created at boot.
    Save::SaveGame* store = _context.Store;
    // Every scene change passes through here, behind the loading screen: what the last scene
    // completed (a tutorial, a settled match) is on disk before a crash or a kill can lose it.
    if (store != nullptr) {
        store->Save();
    }
    const bool tutorialCompleted = store != nullptr && store->PlayerData().TutorialCompleted;
    // Every later pass of a player past the tutorial sends the cloud copy up, with what the
    // last scene completed; the start-up pass has just read it (or has nothing new to send).
    if (!router.FirstPass() && tutorialCompleted) {
        if (CloudController* cloud = CloudController::Instance()) {
            cloud->OnCloudSave();
        }
    }

    _target = router.Resolve(tutorialCompleted);
    if (_view.FilledBar != nullptr) {
        _view.FilledBar->FillAmount = _fill;
    }
    StartCoroutine(LoadSceneAsync(App::SceneName(_target)));
}

void SceneLoader::ShowLoadingLook() {
    if (_view.Bg != nullptr) {
        _view.Bg->Sprite = _view.LoadingSceneBg;
        _view.Bg->Color = Engine::Color(1.0f);
    }
    if (_view.TeskLogo != nullptr) {
        _view.TeskLogo->SetActive(false);
    }
    if (_view.GameLogo != nullptr) {
        _view.GameLogo->SetActive(true);
    }
    if (_view.LoadingText != nullptr) {
        _view.LoadingText->SetActive(true);
    }
}

Engine::Task SceneLoader::LoadSceneAsync(std::string_view sceneName) {
    std::shared_ptr<Engine::AsyncOperation> load = GetWorld().LoadSceneAsync(sceneName);
    if (load == nullptr) {
        co_return;  // the world has logged the unknown scene
    }
    load->AllowSceneActivation = false;
    co_await AnimateLoadingBarAsync(load);
    while (!load->IsDone()) {
        if (load->Progress() >= kLoadedProgress && _fill >= 1.0f) {
            // The start-up pass ends here; every later pass shows the loading look.
            _context.Router->EndFirstPass();
            load->AllowSceneActivation = true;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Task SceneLoader::AnimateLoadingBarAsync(std::shared_ptr<Engine::AsyncOperation> load) {
    while (!load->IsDone() && load->Progress() < kLoadedProgress) {
        StepFillTowards(load->Progress());
        co_await Engine::NextFrame{};
    }
    while (_fill < 1.0f) {
        StepFillTowards(1.0f);
        co_await Engine::NextFrame{};
    }
}

void SceneLoader::StepFillTowards(float target) {
    // Real frame time: a paused time scale must not stall a scene change.
    const float step = kBarSpeed * GetEngine().GetTime().UnscaledDeltaTime();
    _fill = std::abs(target - _fill) <= step ? target : _fill + std::copysign(step, target - _fill);
    if (_view.FilledBar != nullptr) {
        _view.FilledBar->FillAmount = _fill;
    }
}

}  // namespace Tesk::App
