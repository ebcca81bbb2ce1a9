#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/log/Log.h"

namespace Tesk::Engine {

float Tween::FullDuration() const {
    if (IsEndless()) {
        return std::numeric_limits<float>::infinity();
    }
    return Delay + Duration * static_cast<float>(Loops);
}

float Tween::Remaining() const {
    return IsEndless() ? std::numeric_limits<float>::infinity()
                       : std::max(0.0f, FullDuration() - _position);
}

bool Tween::DependsOn(const GameObject* target, const Component* owner) const {
    return (target != nullptr && Target == target) || (owner != nullptr && Owner == owner);
}

void Tween::EnsureStarted() {
    if (!_started) {
        _started = true;
        Begin();
        if (OnStart) {
            OnStart();
        }
    }
}

void Tween::Goto(float position) {
    if (position < Delay) {
        // Back before the start (a yoyo sequence): show the start, if it was ever taken.
        if (_started) {
            Apply(Evaluate(EaseType, 0.0f), 0, false);
        }
        return;
    }
    EnsureStarted();
    const float t = position - Delay;
    int32_t loop = 0;
    float fraction = 1.0f;
    if (Duration > 0.0f) {
        loop = static_cast<int32_t>(std::floor(t / Duration));
        fraction = (t - static_cast<float>(loop) * Duration) / Duration;
    }
    const int32_t loops = Loops == 0 ? 1 : Loops;
    if (loops > 0 && loop >= loops) {
        loop = loops - 1;
        fraction = 1.0f;
    } else if (fraction <= 0.0f && loop > 0) {
        // Exactly on a loop's end: show that loop finished rather than the next one begun.
        --loop;
        fraction = 1.0f;
    }
    const bool backward = Loop == LoopType::Yoyo && loop % 2 == 1;
    Apply(Evaluate(EaseType, backward ? 1.0f - fraction : fraction), loop, backward);
}

void Tween::Advance(float dt) {
    if (_killed || _paused) {
        return;
    }
    _position += dt;
    if (!IsEndless() && _position >= FullDuration()) {
        _position = FullDuration();
        Goto(_position);
        if (!_killed) {
            _completed = true;
            if (OnComplete) {
                OnComplete();
            }
            Kill();
        }
        return;
    }
    Goto(_position);
    if (OnUpdate && !_killed) {
        OnUpdate();
    }
}

void Tween::Complete() {
    if (_killed) {
        return;
    }
    if (IsEndless()) {
        EnsureStarted();
        Apply(Evaluate(EaseType, 1.0f), 0, false);
    } else {
        _position = FullDuration();
        Goto(_position);
    }
    if (_killed) {
        return;
    }
    _completed = true;
    if (OnComplete) {
        OnComplete();
    }
    Kill();
}

void Tween::Kill(bool complete) {
    if (_killed) {
        return;
    }
    if (complete) {
        Complete();
        return;
    }
    _killed = true;
    if (OnKill) {
        OnKill();
    }
}

// --- TweenHandle -------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto t = Get()) {
        t->EaseType = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int32_t loops, LoopType type) {
    if (auto t = Get()) {
        if (loops < 0 && t->Parent() != nullptr) {
            Log::Warning("A tween in a sequence cannot loop endlessly; it plays once");
            loops = 1;
        }
        t->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->Loop = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto t = Get()) {
        t->Delay = seconds < 0.0f ? 0.0f : seconds;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
    if (auto t = Get()) {
        t->Unscaled = unscaled;
    }
    return *this;
}

TweenHandle& TweenHandle::SetAmbient(bool ambient) {
    if (auto t = Get()) {
        t->Ambient = ambient;
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (auto t = Get()) {
        t->OnStart = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto t = Get()) {
        t->OnUpdate = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto t = Get()) {
        t->OnComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (auto t = Get()) {
        t->OnKill = std::move(callback);
    }
    return *this;
}

void TweenHandle::Pause() {
    if (auto t = Get()) {
        t->Pause();
    }
}

void TweenHandle::Play() {
    if (auto t = Get()) {
        t->Play();
    }
}

void TweenHandle::Kill(bool complete) {
    if (auto t = Get()) {
        if (t->Parent() != nullptr) {
            Log::Warning("A tween in a sequence is controlled by its sequence");
            return;
        }
        t->Kill(complete);
    }
}

void TweenHandle::Complete() {
    if (auto t = Get(); t && t->Parent() == nullptr) {
        t->Complete();
    }
}

bool TweenHandle::IsActive() const {
    auto t = Get();
    return t && t->IsActive();
}

bool TweenHandle::IsPlaying() const {
    auto t = Get();
    return t && t->IsPlaying();
}

float TweenHandle::Elapsed() const {
    auto t = Get();
    return t ? t->Elapsed() : 0.0f;
}

}  // namespace Tesk::Engine
