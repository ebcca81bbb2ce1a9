#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Tesk::Engine {

Engine::Engine(EngineOptions options)
    : _wallClock(_clock, std::move(options.WallClock)),
      _random(options.Seed),
      _preferences(options.Preferences ? std::move(options.Preferences)
                                       : std::make_unique<MemoryPreferences>()),
      _audio(options.Audio ? std::move(options.Audio) : std::make_unique<NullAudio>()),
      _textResources(options.TextResources ? std::move(options.TextResources)
                                           : std::make_unique<MemoryTextResources>()),
      _system(std::move(options.System)),
      _coroutines(_clock),
      _tweens(_random),
      _world(std::make_unique<World>(*this)) {
    // The body runs after the world is constructed, so during that construction GetRenderer still
    // gives the engine's own null renderer.
    if (options.Now) {
        _wallClock.Set(*options.Now);
    }
    if (options.CaptureLog) {
        _log.Install(options.EchoLog);
    }
    if (options.Renderer != nullptr) {
        _renderer = options.Renderer;
    }
}

Vec2 Engine::CanvasSizeFor(int32_t width, int32_t height) {
    constexpr float kWidth = 1080.0f;
    constexpr float kShortest = 1920.0f;
    // Taller phones than 21:9 are rare; past that the canvas keeps its shape and bars show.
    constexpr float kTallest = kWidth * 21.0f / 9.0f;
    if (width <= 0 || height <= 0) {
        return {kWidth, kShortest};
    }
    const float tall = kWidth * static_cast<float>(height) / static_cast<float>(width);
    // A 1080x2400 screen gives 2400 units. A 1920x1080 one works out at 607.5 and is raised to
    // 1920; the upper bound is 2520.
    return {kWidth, std::clamp(tall, kShortest, kTallest)};
}

Engine::~Engine() {
    // Work posted from now on is dropped; a worker may outlive the engine.
    _mainThread->Close();
    // Teardown hooks may still use the services, so the world goes first.
    _world->Shutdown();
    _world.reset();
}

void Engine::Step(float frameSeconds) {
    _ambientNoted = false;
    _frameRequested = false;
    _clock.Advance(frameSeconds);
    _mainThread->Drain();
    _world->ApplySceneChanges();
    _world->FlushDestroyed();
    _world->RunStartAndUpdate();
    _invoker.Tick(_clock.Time());
    _coroutines.Tick();
    _tweens.Tick(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _animation.Tick(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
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
    // Repeating the current state sends nothing, so components hear only real changes.
    if (_paused == paused) {
        return;
    }
    _paused = paused;
    _world->BroadcastApplicationPause(paused);
}

double Engine::SecondsUntilNextDue() const {
    if (_frameRequested || _world->IsLoading() || _tweens.AnyPlayingBesidesAmbient() ||
        _animation.AnyPlaying()) {
        return 0.0;
    }
    // An ambient tween's end is due on time: what follows it (the next breath) starts there.
    double next = std::min(_coroutines.SecondsUntilNextResume(),
                           _tweens.SecondsUntilAmbientEnds(_clock.TimeScale()));
    const double due = _invoker.NextDue();
    if (std::isfinite(due) && _clock.TimeScale() > 0.0f) {
        next = std::min(next, std::max(0.0, (due - _clock.Time()) / _clock.TimeScale()));
    }
    return next;
}

bool Engine::AmbientMotion() const {
    return _ambientNoted || _tweens.AnyAmbientPlaying();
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
