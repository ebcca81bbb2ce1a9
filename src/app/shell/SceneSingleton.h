#pragma once

#include "engine/scene/GameObject.h"

namespace Tesk::App {

/// Base of a scene component of which exactly one instance lives for the whole run: the first
/// one created registers itself and is kept across scene changes, and later copies destroy
/// their object at once. T derives from `SceneSingleton<T>` and sets itself up in `Init`,
/// which runs once per instance; a T that overrides `Awake` calls this one first, and one that
/// overrides `OnDestroy` calls this one last.
///
/// Every run-long object of the app is one. They are built with start-up data (a folder, a
/// manifest), so none is made on demand: each offers `Registered()` as its `Instance()`.
template <typename T>
class SceneSingleton : public Engine::Component {
public:
    /// The registered instance, or none; never creates one.
    static T* Registered() {
        return s_instance != nullptr && !s_instance->IsDestroyed() ? s_instance : nullptr;
    }

protected:
    /// Whether this is the registered instance; true in its own `OnDestroy` too.
    bool IsRegisteredInstance() const { return s_instance == this; }

    /// Sets the instance up; runs once, when it becomes the registered one.
    virtual void Init() {}

    void Awake() override {
        if (Registered() != nullptr && s_instance != this) {
            GetGameObject().Destroy();
            return;
        }
        GetGameObject().DontDestroyOnLoad();
        s_instance = static_cast<T*>(this);
        RunInitOnce();
    }

    void OnDestroy() override {
        if (s_instance == this) {
            s_instance = nullptr;
        }
    }

private:
    void RunInitOnce() {
        if (!_initialized) {
            _initialized = true;
            Init();
        }
    }

    bool _initialized = false;

    static inline T* s_instance = nullptr;
};

}  // namespace Tesk::App
