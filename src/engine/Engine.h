#pragma once

#include <cstdint>
#include <memory>

#include "core/math/Random.h"
#include "engine/audio/IAudio.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/schedule/CoroutineRunner.h"
#include "engine/schedule/Invoker.h"
#include "engine/services/LogBuffer.h"
#include "engine/services/Preferences.h"
#include "engine/services/SystemInfo.h"
#include "engine/services/TextResources.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Engine {

/// How to set up an engine. Everything has a working offline default.
struct EngineOptions {
    /// Seed of the run's random source.
    uint64_t Seed = 0x5EED5EEDULL;
    /// The preference store; an in-memory one when none is given.
    std::unique_ptr<IPreferences> Preferences{};
    SystemInfo System{};
    /// The sound output; audio that plays nothing when none is given.
    std::unique_ptr<IAudio> Audio{};
    /// Shipped text content; empty when none is given.
    std::unique_ptr<ITextResources> TextResources{};
    /// Make the engine's log buffer the log's sink.
    bool CaptureLog = true;
    /// Also print captured lines to standard error.
    bool EchoLog = false;
};

/// The headless engine: owns the clock, the input state, the world of scenes and objects,
/// the schedulers of delayed calls, coroutines and tweens, and the services the game asks
/// of the platform (random source, preferences, device facts, log). A platform loop (or a
/// test) feeds input and calls `Step` once per frame; nothing here reads the wall clock.
///
/// One frame, in order: the clock advances; queued scene changes apply; objects destroyed
/// since the last frame are freed; Start runs for new components, then Update for all;
/// due delayed calls run, then coroutines resume, then tweens advance; LateUpdate runs;
/// objects destroyed during the frame are freed; the input state ages.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// Runs one frame that lasted `frameSeconds` of real time.
    void Step(float frameSeconds);
    /// Runs frames of `frameSeconds` until at least `seconds` have passed; returns the count.
    int32_t Advance(float seconds, float frameSeconds = 1.0f / 60.0f);
    /// Sends the app to the background (true) or back; components get OnApplicationPause.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return _paused; }
    /// Asks the platform loop to close the app after this frame (the game's own quit).
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    /// Real seconds until the engine next has work of its own: a delayed call or a waiting
    /// coroutine falls due, a tween plays, a scene loads. 0 when the next frame has some,
    /// +infinity when nothing is scheduled. A loop whose last frame changed nothing on
    /// screen may sleep this long, waking early for input.
    double SecondsUntilNextDue() const;

    World& GetWorld() { return *_world; }
    const World& GetWorld() const { return *_world; }
    Clock& GetTime() { return _clock; }
    Input& GetInput() { return _input; }
    Invoker& GetInvoker() { return _invoker; }
    CoroutineRunner& GetCoroutines() { return _coroutines; }
    TweenManager& GetTweens() { return _tweens; }
    Random& GetRandom() { return _random; }
    IPreferences& GetPreferences() { return *_preferences; }
    SystemInfo& GetSystem() { return _system; }
    LogBuffer& GetLog() { return _log; }
    IAudio& GetAudio() { return *_audio; }
    const ITextResources& GetTextResources() const { return *_textResources; }

private:
    friend class World;

    /// Ends everything a component started; it will never be called back.
    void ForgetComponent(const Component& component);
    /// Ends every tween that changes `object`.
    void ForgetObject(const GameObject& object);

    LogBuffer _log;
    Clock _clock;
    Input _input;
    Random _random;
    std::unique_ptr<IPreferences> _preferences;
    std::unique_ptr<IAudio> _audio;
    std::unique_ptr<ITextResources> _textResources;
    SystemInfo _system;
    Invoker _invoker;
    CoroutineRunner _coroutines;
    TweenManager _tweens;
    std::unique_ptr<World> _world;
    bool _paused = false;
    bool _quitRequested = false;
};

}  // namespace Tesk::Engine
