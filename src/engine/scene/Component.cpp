#include "engine/scene/Component.h"

#include <algorithm>

#include "core/log/Log.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Tesk::Engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
World& Component::GetWorld() const {
    return _gameObject->GetWorld();
}
Engine& Component::GetEngine() const {
    return GetWorld().GetEngine();
}
TweenManager& Component::Tweens() const {
    return GetEngine().GetTweens();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    if (enabled) {
        GetWorld().Show(*this);
    } else {
        GetWorld().Hide(*this);
    }
}

bool Component::IsDestroyed() const {
    return _destroyed || _gameObject->IsDestroyed();
}

void Component::DestroySelf() {
    GetWorld().MarkDestroyed(*this);
}

void Component::ScheduleInvoke(MethodKey key, std::function<void()> call, float delay, float rate) {
    if (IsDestroyed()) {
        return;
    }
    Engine& engine = GetEngine();
    engine.GetInvoker().Add(*this, key, std::move(call),
                            engine.GetTime().Time() + std::max(delay, 0.0f), rate);
}

void Component::CancelInvoke() {
    GetEngine().GetInvoker().Cancel(*this);
}

void Component::CancelInvokeKey(MethodKey key) {
    GetEngine().GetInvoker().Cancel(*this, key);
}

bool Component::IsInvoking() const {
    return GetEngine().GetInvoker().IsInvoking(*this);
}

bool Component::IsInvokingKey(MethodKey key) const {
    return GetEngine().GetInvoker().IsInvoking(*this, key);
}

CoroutineHandle Component::StartCoroutine(Task task) {
    if (!_shown || IsDestroyed()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     _gameObject->Name() + "' is inactive");
        return {};
    }
    return GetEngine().GetCoroutines().Start(*this, std::move(task));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    GetEngine().GetCoroutines().Stop(handle);
}

void Component::StopAllCoroutines() {
    GetEngine().GetCoroutines().StopAll(*this);
}

}  // namespace Tesk::Engine
