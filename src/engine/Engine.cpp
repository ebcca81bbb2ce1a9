#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Engine {

Engine::Engine(EngineOptions options)
    : _random(options.Seed),
      _preferences(options.Preferences ? std::move(options.Preferences)
                                       : std::make_unique<MemoryPreferences>()),
      _audio(options.Audio ? std::move(options.Audio) : std::make_unique<NullAudio>()),
      _textResources(options.TextResources ? std::move(options.TextResources)
                                           : std::make_unique<MemoryTextResources>()),
      _system(std::move(options.System)),
      _coroutines(_clock),
      _tweens(_random),
      _world(std::make_unique<World>(*this)) {
    if (options.CaptureLog) {
        _log.Install(options.EchoLog);
    }
}

Engine::~Engine() {
    // Teardown hooks may still use the services, so the world goes first.
    _world->Shutdown();
    _world.reset();
}

void Engine::Step(float frameSeconds) {
    _clock.Advance(frameSeconds);
    _world->ApplySceneChanges();
    _world->FlushDestroyed();
    _world->RunStartAndUpdate();
    _invoker.Tick(_clock.Time());
    _coroutines.Tick();
    _tweens.Tick(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _world->RunLateUpdate();
    _world->FlushDestroyed();
    _input.EndFrame();
}

int32_t Engine::Advance(float seconds, float frameSeconds) {
    if (frameSeconds <= 0.0f) {
        return 0;
    }
    // The small allowance keeps 1.0 s of 1/60 s frames at 60, not 61.
    const auto frames = static_cast<int32_t>(std::ceil(seconds / frameSeconds - 1e-4f));
    for (int32_t i = 0; i < frames; ++i) {
        Step(frameSeconds);
    }
    return frames;
}

void Engine::SetApplicationPaused(bool paused) {
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    _world->BroadcastApplicationPause(paused);
}

double Engine::SecondsUntilNextDue() const {
    if (_world->IsLoading() || _tweens.AnyPlaying()) {
        return 0.0;
    }
    double next = _coroutines.SecondsUntilNextResume();
    const double due = _invoker.NextDue();
    if (std::isfinite(due) && _clock.TimeScale() > 0.0f) {
        next = std::min(next, std::max(0.0, (due - _clock.Time()) / _clock.TimeScale()));
    }
    return next;
}

void Engine::ForgetComponent(const Component& component) {
    _invoker.Cancel(component);
    _coroutines.StopAll(component);
    _tweens.ForgetOwner(component);
}

void Engine::ForgetObject(const GameObject& object) {
    _tweens.ForgetTarget(object);
}

}  // namespace Tesk::Engine
