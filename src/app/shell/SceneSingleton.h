#pragma once

#include <concepts>
#include <string>
#include <typeinfo>

#include "core/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Tesk {

namespace Detail {
/// The unqualified name of a type, as the log shows it ("CloudController").
std::string ShortTypeName(const std::type_info& type);
}  // namespace Detail

/// Base of a scene component of which exactly one instance lives for the whole run and which
/// any code reaches through `Instance`: the first one created registers itself and is kept
/// across scene changes, later copies destroy their object at once, and when no scene holds
/// one a temporary object is made for it. T derives from `SceneSingleton<T>` and sets itself
/// up in `Init`, which runs once per instance; a T that overrides `Awake` calls this one first,
/// and one that overrides `OnDestroy` calls this one last.
///
/// Every run-long object of the app is one. Those built with start-up data (a folder, a
/// manifest) cannot be made on demand: they offer `Registered()` as their `Instance()`.
template <typename T>
class SceneSingleton : public Engine::Component {
public:
    /// The registered instance; when there is none, an active one of the loaded scenes, or
    /// else a new one on a temporary object of `world`.
    static T& Instance(Engine::World& world) requires std::default_initializable<T> {
        if (Registered() == nullptr) {
            s_instance = world.FindObjectOfType<T>();
            if (s_instance == nullptr) {
                const std::string name = Detail::ShortTypeName(typeid(T));
                Log::Info("No instance of " + name + ", a temporary one is created.");
                // Created at run time, so its Awake registers it at once.
                s_instance = &world.CreateObject("Temp Instance of " + name).AddComponent<T>();
            }
        }
        s_instance->RunInitOnce();
        return *s_instance;
    }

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

}  // namespace Tesk
