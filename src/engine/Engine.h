#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/math/Random.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/IAudio.h"
#include "engine/input/Input.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/World.h"
#include "engine/schedule/CoroutineRunner.h"
#include "engine/schedule/Invoker.h"
#include "engine/services/LogBuffer.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/Preferences.h"
#include "engine/services/SystemInfo.h"
#include "engine/services/TextResources.h"
#include "engine/services/WallClock.h"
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
    /// The calendar clock; the system's when none is given.
    std::unique_ptr<IWallClock> WallClock{};
    /// Sets the calendar clock to these seconds since 1970 UTC at start-up.
    std::optional<double> Now{};
    /// Make the engine's log buffer the log's sink.
    bool CaptureLog = true;
    /// Also print captured lines to standard error.
    bool EchoLog = false;
    /// The renderer textures are made in and texts measured by (borrowed: it must outlive
    /// the engine); a `NullRenderer` of the engine's own when none is given.
    IRenderer* Renderer = nullptr;
};

/// The headless engine: owns the clock, the input state, the world of scenes and objects,
/// the schedulers of delayed calls, coroutines and tweens, and the services the game asks
/// of the platform (random source, preferences, device facts, log, calendar clock). A
/// platform loop (or a test) feeds input and calls `Step` once per frame; only the
/// `WallClock` service reads the system's clock.
///
/// One frame, in order: the clock advances; work posted by other threads runs; queued scene
/// changes apply; objects destroyed
/// since the last frame are freed; Start runs for new components, then Update for all;
/// due delayed calls run, then coroutines resume, then tweens advance, then animation
/// players; LateUpdate runs;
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
    /// Whether ambient motion plays: an ambient tween, or a component that said so this
    /// frame. Ambient motion never makes `SecondsUntilNextDue` 0 (only its end is due), so a
    /// loop may draw it at a rate of its own while nothing else moves.
    bool AmbientMotion() const;
    /// Said during a frame by a component that moves something for show in its Update (a
    /// turning light): the next frame may come at the ambient rate.
    void NoteAmbientMotion() { _ambientNoted = true; }
    /// Said during a frame by a component that moves something in its Update that is not
    /// ambient (a list gliding on): the next frame is due at once.
    void RequestFrame() { _frameRequested = true; }

    World& GetWorld() { return *_world; }
    const World& GetWorld() const { return *_world; }
    Clock& GetTime() { return _clock; }
    Input& GetInput() { return _input; }
    Invoker& GetInvoker() { return _invoker; }
    CoroutineRunner& GetCoroutines() { return _coroutines; }
    TweenManager& GetTweens() { return _tweens; }
    /// The shown animation players, advanced after the tweens.
    AnimationSystem& GetAnimation() { return _animation; }
    Random& GetRandom() { return _random; }
    IPreferences& GetPreferences() { return *_preferences; }
    SystemInfo& GetSystem() { return _system; }
    LogBuffer& GetLog() { return _log; }
    IAudio& GetAudio() { return *_audio; }
    const ITextResources& GetTextResources() const { return *_textResources; }
    /// Where textures are made and texts measured: the window's renderer, or a null one.
    IRenderer& GetRenderer() { return *_renderer; }
    const IRenderer& GetRenderer() const { return *_renderer; }

    /// The canvas in canvas units: 1080 wide and as tall as the screen's shape makes it.
    Vec2 CanvasSize() const { return _canvasSize; }
    void SetCanvasSize(Vec2 size) { _canvasSize = size; }
    /// The canvas for a screen of `width` x `height` pixels: the reference width, and a height
    /// that follows taller screens up to 9:21 (wider or taller ones get bars).
    static Vec2 CanvasSizeFor(int32_t width, int32_t height);
    /// The list the frame is drawn from, kept so its storage is reused frame to frame.
    DrawList& FrameDrawList() { return _drawList; }
    WallClock& GetWallClock() { return _wallClock; }
    /// The queue other threads post main-thread work to; a worker may keep a copy.
    const std::shared_ptr<MainThreadQueue>& GetMainThreadQueue() const { return _mainThread; }

private:
    friend class World;

    /// Ends everything a component started; it will never be called back.
    void ForgetComponent(const Component& component);
    /// Ends every tween that changes `object`.
    void ForgetObject(const GameObject& object);

    LogBuffer _log;
    Clock _clock;
    WallClock _wallClock;
    std::shared_ptr<MainThreadQueue> _mainThread = std::make_shared<MainThreadQueue>();
    Input _input;
    Random _random;
    std::unique_ptr<IPreferences> _preferences;
    std::unique_ptr<IAudio> _audio;
    std::unique_ptr<ITextResources> _textResources;
    SystemInfo _system;
    Invoker _invoker;
    CoroutineRunner _coroutines;
    TweenManager _tweens;
    NullRenderer _nullRenderer;
    IRenderer* _renderer = &_nullRenderer;
    Vec2 _canvasSize{1080.0f, 1920.0f};
    DrawList _drawList;
    AnimationSystem _animation;
    std::unique_ptr<World> _world;
    bool _paused = false;
    bool _quitRequested = false;
    bool _ambientNoted = false;
    bool _frameRequested = false;
};

}  // namespace Tesk::Engine
