#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "core/math/Random.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace Tesk::Engine {

class Component;
class GameObject;
class Transform;
class TweenManager;

/// How an Euler-angle rotation tween turns.
enum class RotateMode : uint8_t {
    /// Each axis the short way round (never more than 180 degrees).
    Fast,
    /// Straight to the angles given, so 720 turns twice.
    FastBeyond360,
};

/// A handle to a sequence with its timeline set-up. Tweens made by the manager and then
/// placed here leave the manager's own list: the sequence plays them.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(const std::shared_ptr<Sequence>& sequence, TweenManager& manager)
        : TweenHandle(sequence), _manager(&manager) {}

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);

private:
    std::shared_ptr<Sequence> Seq() const;
    std::shared_ptr<Tween> Adopt(const TweenHandle& tween) const;

    TweenManager* _manager = nullptr;
};

/// Makes and runs the tweens of the game. Each tween changes one object and belongs to the
/// component that started it, so destroying either ends it silently. A widget type works
/// with `Fade`/`ColorTo` when it has a `Color` field (or an `Alpha` field, for groups) and
/// with `FillAmount` when it has a `FillAmount` field.
class TweenManager {
public:
    explicit TweenManager(Random& random) : _random(random) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Tweens any value through a getter and a setter, on behalf of `owner`.
    template <typename V>
    TweenHandle To(const Component& owner, std::function<V()> get,
                   std::function<void(const V&)> set, V to, float duration) {
        if (IsGone(owner)) {
            return {};
        }
        return Add(std::make_shared<ValueTween<V>>(&ObjectOf(owner), &owner, std::move(get),
                                                   std::move(set), to, duration));
    }

    /// World position.
    TweenHandle Move(Transform& transform, Vec3 to, float duration);
    /// Parent-relative position.
    TweenHandle LocalMove(Transform& transform, Vec3 to, float duration);
    /// Local scale.
    TweenHandle Scale(Transform& transform, Vec3 to, float duration);
    TweenHandle Scale(Transform& transform, float to, float duration) {
        return Scale(transform, Vec3(to), duration);
    }
    /// Local rotation to Euler angles in degrees.
    TweenHandle Rotate(Transform& transform, Vec3 eulerTo, float duration,
                       RotateMode mode = RotateMode::Fast);
    /// Local rotation, the shortest way.
    TweenHandle RotateQuaternion(Transform& transform, Quaternion to, float duration);
    TweenHandle ShakePosition(Transform& transform, float duration, const ShakeOptions& options);
    TweenHandle ShakeRotation(Transform& transform, float duration, const ShakeOptions& options);
    TweenHandle ShakeScale(Transform& transform, float duration, const ShakeOptions& options);

    /// Fades a widget's alpha (its `Alpha`, or the alpha of its `Color`).
    template <typename W>
    TweenHandle Fade(W& widget, float alpha, float duration) {
        if constexpr (requires { widget.Alpha; }) {
            return To<float>(
                widget, [&widget] { return static_cast<float>(widget.Alpha); },
                [&widget](const float& a) { widget.Alpha = a; }, alpha, duration);
        } else {
            return To<float>(
                widget, [&widget] { return widget.Color.a; },
                [&widget](const float& a) { widget.Color.a = a; }, alpha, duration);
        }
    }
    /// Tweens a widget's `Color`.
    template <typename W>
    TweenHandle ColorTo(W& widget, Color to, float duration) {
        return To<Color>(
            widget, [&widget] { return widget.Color; },
            [&widget](const Color& c) { widget.Color = c; }, to, duration);
    }
    /// Tweens a widget's `FillAmount`.
    template <typename W>
    TweenHandle FillAmount(W& widget, float to, float duration) {
        return To<float>(
            widget, [&widget] { return widget.FillAmount; },
            [&widget](const float& f) { widget.FillAmount = f; }, to, duration);
    }

    /// An empty sequence to fill; `owner` (if any) ends it when destroyed.
    SequenceHandle CreateSequence(const Component* owner = nullptr);

    /// Ends every tween that changes `target` (completing them first when asked); returns
    /// how many.
    int32_t Kill(const GameObject& target, bool complete = false);
    /// Ends every tween started by `owner`.
    int32_t KillOwner(const Component& owner, bool complete = false);
    void KillAll(bool complete = false);
    /// Holds (or lets go on) every live tween that changes `target`, where it is; returns how
    /// many changed.
    int32_t SetPaused(const GameObject& target, bool paused);
    /// Whether some live tween changes `target`.
    bool IsTweening(const GameObject& target) const;
    /// Live tweens the manager plays (a sequence counts as one).
    size_t ActiveCount() const;
    /// Whether some live tween is playing (not paused), so the next frame changes something.
    bool AnyPlaying() const;

    /// Advances every tween by one frame. Called by the engine.
    void Tick(float deltaTime, float unscaledDeltaTime);
    /// Silently drops the tweens of a destroyed object or component. Called by the engine.
    void ForgetTarget(const GameObject& target);
    void ForgetOwner(const Component& owner);

private:
    friend class SequenceHandle;

    TweenHandle Add(std::shared_ptr<Tween> tween);
    /// Takes `tween` out of the top-level list, for a sequence.
    void Release(const Tween& tween);
    TweenHandle Shake(Transform& transform, float duration, const ShakeOptions& options,
                      std::function<Vec3()> get, std::function<void(const Vec3&)> set);
    static bool IsGone(const Component& owner);
    static GameObject& ObjectOf(const Component& owner);
    static bool IsGone(const Transform& transform);

    Random& _random;
    std::vector<std::shared_ptr<Tween>> _tweens;
};

}  // namespace Tesk::Engine
