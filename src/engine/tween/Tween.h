#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Tesk::Engine {

class Component;
class GameObject;
class Sequence;
class TweenManager;

/// How a tween with several loops repeats: from the start each time, or back and forth.
enum class LoopType : uint8_t { Restart, Yoyo };

/// One animation over time: after `Delay` seconds it takes its start value, then moves to
/// its end value over `Duration` seconds along `EaseType`, `Loops` times (-1: endlessly).
/// The tween manager advances it from the engine clock (game time, or unscaled time when
/// `Unscaled` is set); at its end it calls OnComplete and dies. It changes one object (its
/// target) on behalf of one component (its owner) and dies silently when either is destroyed.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const GameObject* target, const Component* owner) : Target(target), Owner(owner) {}
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    float Duration = 0.0f;
    float Delay = 0.0f;
    /// Gentle stop unless told otherwise.
    Ease EaseType = Ease::OutQuad;
    int32_t Loops = 1;
    LoopType Loop = LoopType::Restart;
    bool Unscaled = false;
    /// Motion for its own sake (breathing, a pulse, a turning light) that nothing waits for:
    /// the window may draw it at a lower rate than the game's own motion.
    bool Ambient = false;
    std::function<void()> OnStart;
    std::function<void()> OnUpdate;
    std::function<void()> OnComplete;
    std::function<void()> OnKill;
    const GameObject* Target;
    const Component* Owner;

    bool IsActive() const { return !_killed; }
    bool IsPlaying() const { return !_killed && !_paused; }
    bool IsComplete() const { return _completed; }
    bool IsPaused() const { return _paused; }
    bool IsEndless() const { return Loops < 0; }
    /// Seconds since the tween was first advanced, delay included.
    float Elapsed() const { return _position; }
    /// Delay plus every loop; meaningless for endless tweens.
    float FullDuration() const;
    /// Seconds of its own time until it ends; +infinity for an endless tween.
    float Remaining() const;
    /// The sequence this tween was placed in, if any; such a tween is driven by it.
    Sequence* Parent() const { return _parent; }

    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    /// Advances by `dt` seconds; completes and dies at the end.
    void Advance(float dt);
    /// Shows the state at `position` seconds (delay included), without completing.
    void Goto(float position);
    /// Jumps to the end (the end of the current pass for an endless tween), calls
    /// OnComplete, and dies.
    void Complete();
    /// Stops the tween where it is (after completing it when asked); OnKill is called.
    void Kill(bool complete = false);
    /// Stops the tween with no callback: its target or owner is gone.
    void Drop() { _killed = true; }

    /// Whether the tween (or, for a sequence, any tween in it) changes `target` or belongs
    /// to `owner`.
    virtual bool DependsOn(const GameObject* target, const Component* owner) const;

protected:
    /// Takes the start value; called when the tween first gets past its delay.
    virtual void Begin() {}
    /// Shows the state at eased progress `eased` of loop `loop`; `backward` on a yoyo's
    /// return pass.
    virtual void Apply(float eased, int32_t loop, bool backward) = 0;

private:
    friend class Sequence;
    friend class TweenManager;

    void EnsureStarted();

    Sequence* _parent = nullptr;
    float _position = 0.0f;
    bool _started = false;
    bool _paused = false;
    bool _killed = false;
    bool _completed = false;
};

/// A caller's handle to a tween, with the fluent set-up (`SetEase`, `SetLoops`, ...). It does
/// not keep the tween alive: once the tween has ended, every call is a harmless no-op.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(const std::shared_ptr<Tween>& tween) : _tween(tween) {}

    TweenHandle& SetEase(Ease ease);
    /// `loops` -1 repeats endlessly.
    TweenHandle& SetLoops(int32_t loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    /// Runs on unscaled time (ignores the time scale) when `unscaled` is set.
    TweenHandle& SetUpdate(bool unscaled);
    /// Marks it as ambient motion (see `Tween::Ambient`).
    TweenHandle& SetAmbient(bool ambient = true);
    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnKill(std::function<void()> callback);

    void Pause();
    void Play();
    /// Stops the tween (completing it first when asked). Ignored for a tween in a sequence.
    void Kill(bool complete = false);
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;
    /// The tween, while it lives.
    std::shared_ptr<Tween> Get() const { return _tween.lock(); }

private:
    std::weak_ptr<Tween> _tween;
};

}  // namespace Tesk::Engine
