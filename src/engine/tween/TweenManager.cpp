#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tesk::Engine {

// --- SequenceHandle ----------------------------------------------------------------------

std::shared_ptr<Sequence> SequenceHandle::Seq() const {
    return std::static_pointer_cast<Sequence>(Get());
}

std::shared_ptr<Tween> SequenceHandle::Adopt(const TweenHandle& tween) const {
    std::shared_ptr<Tween> t = tween.Get();
    if (t && _manager != nullptr && t->Parent() == nullptr) {
        _manager->Release(*t);
    }
    return t;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto s = Seq()) {
        s->Append(Adopt(tween));
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = Seq()) {
        s->Join(Adopt(tween));
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, const TweenHandle& tween) {
    if (auto s = Seq()) {
        s->Insert(time, Adopt(tween));
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = Seq()) {
        s->AppendInterval(seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto s = Seq()) {
        s->AppendCallback(std::move(callback));
    }
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    if (auto s = Seq()) {
        s->InsertCallback(time, std::move(callback));
    }
    return *this;
}

// --- TweenManager ------------------------------------------------------------------------

bool TweenManager::IsGone(const Component& owner) {
    return owner.IsDestroyed();
}

GameObject& TweenManager::ObjectOf(const Component& owner) {
    return owner.GetGameObject();
}

bool TweenManager::IsGone(const Transform& transform) {
    return transform.GetGameObject().IsDestroyed();
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    _tweens.push_back(tween);
    return TweenHandle(tween);
}

void TweenManager::Release(const Tween& tween) {
    std::erase_if(_tweens, [&tween](const auto& t) { return t.get() == &tween; });
}

TweenHandle TweenManager::Move(Transform& transform, Vec3 to, float duration) {
    if (IsGone(transform)) {
        return {};
    }
    return Add(std::make_shared<ValueTween<Vec3>>(
        &transform.GetGameObject(), nullptr, [&transform] { return transform.Position(); },
        [&transform](const Vec3& p) { transform.SetPosition(p); }, to, duration));
}

TweenHandle TweenManager::LocalMove(Transform& transform, Vec3 to, float duration) {
    if (IsGone(transform)) {
        return {};
    }
    return Add(std::make_shared<ValueTween<Vec3>>(
        &transform.GetGameObject(), nullptr, [&transform] { return transform.LocalPosition; },
        [&transform](const Vec3& p) { transform.LocalPosition = p; }, to, duration));
}

TweenHandle TweenManager::Scale(Transform& transform, Vec3 to, float duration) {
    if (IsGone(transform)) {
        return {};
    }
    return Add(std::make_shared<ValueTween<Vec3>>(
        &transform.GetGameObject(), nullptr, [&transform] { return transform.LocalScale; },
        [&transform](const Vec3& s) { transform.LocalScale = s; }, to, duration));
}

TweenHandle TweenManager::Rotate(Transform& transform, Vec3 eulerTo, float duration,
                                 RotateMode mode) {
    if (IsGone(transform)) {
        return {};
    }
    ValueTween<Vec3>::Prepare prepare;
    if (mode == RotateMode::Fast) {
        prepare = [](Vec3& from, Vec3& to) {
            for (int i = 0; i < 3; ++i) {
                to[i] = from[i] + DeltaAngle(from[i], to[i]);
            }
        };
    }
    return Add(std::make_shared<ValueTween<Vec3>>(
        &transform.GetGameObject(), nullptr, [&transform] { return transform.LocalEulerAngles(); },
        [&transform](const Vec3& e) { transform.SetLocalEulerAngles(e); }, eulerTo, duration,
        std::move(prepare)));
}

TweenHandle TweenManager::RotateQuaternion(Transform& transform, Quaternion to, float duration) {
    if (IsGone(transform)) {
        return {};
    }
    return Add(std::make_shared<ValueTween<Quaternion>>(
        &transform.GetGameObject(), nullptr, [&transform] { return transform.LocalRotation; },
        [&transform](const Quaternion& q) { transform.LocalRotation = q; }, to, duration));
}

TweenHandle TweenManager::Shake(Transform& transform, float duration, const ShakeOptions& options,
                                std::function<Vec3()> get, std::function<void(const Vec3&)> set) {
    if (IsGone(transform)) {
        return {};
    }
    return Add(std::make_shared<ShakeTween>(&transform.GetGameObject(), nullptr, std::move(get),
                                            std::move(set), duration, options, _random));
}

TweenHandle TweenManager::ShakePosition(Transform& transform, float duration,
                                        const ShakeOptions& options) {
    return Shake(
        transform, duration, options, [&transform] { return transform.LocalPosition; },
        [&transform](const Vec3& p) { transform.LocalPosition = p; });
}

TweenHandle TweenManager::ShakeRotation(Transform& transform, float duration,
                                        const ShakeOptions& options) {
    // Offsets in degrees on the angles the shake started from; unwrapped, so no jumps at 360.
    auto base = std::make_shared<Quaternion>();
    return Shake(
        transform, duration, options,
        [&transform, base] {
            *base = transform.LocalRotation;
            return Vec3(0.0f);
        },
        [&transform, base](const Vec3& e) {
            transform.LocalRotation = *base * EulerToQuaternion(e);
        });
}

TweenHandle TweenManager::ShakeScale(Transform& transform, float duration,
                                     const ShakeOptions& options) {
    return Shake(
        transform, duration, options, [&transform] { return transform.LocalScale; },
        [&transform](const Vec3& s) { transform.LocalScale = s; });
}

SequenceHandle TweenManager::CreateSequence(const Component* owner) {
    if (owner != nullptr && IsGone(*owner)) {
        return {};
    }
    auto sequence = std::make_shared<Sequence>(owner);
    _tweens.push_back(sequence);
    return SequenceHandle(sequence, *this);
}

int32_t TweenManager::Kill(const GameObject& target, bool complete) {
    int32_t n = 0;
    // Callbacks may start or kill tweens, so work on a copy of the list.
    for (const auto& t : std::vector(_tweens)) {
        if (t->IsActive() && t->DependsOn(&target, nullptr)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int32_t TweenManager::KillOwner(const Component& owner, bool complete) {
    int32_t n = 0;
    for (const auto& t : std::vector(_tweens)) {
        if (t->IsActive() && t->DependsOn(nullptr, &owner)) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll(bool complete) {
    for (const auto& t : std::vector(_tweens)) {
        t->Kill(complete);
    }
    std::erase_if(_tweens, [](const auto& t) { return !t->IsActive(); });
}

int32_t TweenManager::SetPaused(const GameObject& target, bool paused) {
    int32_t n = 0;
    for (const auto& t : _tweens) {
        if (t->IsActive() && t->IsPaused() != paused && t->DependsOn(&target, nullptr)) {
            if (paused) {
                t->Pause();
            } else {
                t->Play();
            }
            ++n;
        }
    }
    return n;
}

bool TweenManager::IsTweening(const GameObject& target) const {
    return std::any_of(_tweens.begin(), _tweens.end(), [&target](const auto& t) {
        return t->IsActive() && t->DependsOn(&target, nullptr);
    });
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->IsActive(); }));
}

bool TweenManager::AnyPlaying() const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [](const auto& t) { return t->Parent() == nullptr && t->IsPlaying(); });
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    // Tweens made during this tick first move next frame; callbacks may reshape the list.
    for (const std::shared_ptr<Tween>& t : std::vector(_tweens)) {
        if (t->Parent() == nullptr) {
            t->Advance(t->Unscaled ? unscaledDeltaTime : deltaTime);
        }
    }
    std::erase_if(_tweens, [](const auto& t) { return !t->IsActive(); });
}

void TweenManager::ForgetTarget(const GameObject& target) {
    for (const auto& t : _tweens) {
        if (t->DependsOn(&target, nullptr)) {
            t->Drop();
        }
    }
}

void TweenManager::ForgetOwner(const Component& owner) {
    for (const auto& t : _tweens) {
        if (t->DependsOn(nullptr, &owner)) {
            t->Drop();
        }
    }
}

}  // namespace Tesk::Engine
