#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/schedule/CoroutineRunner.h"
#include "engine/schedule/Invoker.h"
#include "engine/schedule/Task.h"

namespace Tesk::Engine {

class Engine;
class GameObject;
class Transform;
class TweenManager;
class World;
class DrawList;
struct DrawContext;

/// What a component is to the canvas walk that draws and hit-tests the UI. Asked once per
/// component per walk, so the walk needs no type look-ups.
enum class CanvasRole : uint8_t {
    None,
    /// Lays its object out (`UI::RectTransform`).
    Layout,
    /// Fades or gates its subtree (`UI::CanvasGroup`).
    Group,
    /// Clips its subtree (`UI::RectMask`).
    Mask,
    /// A root of drawing with a sorting order (`UI::Canvas`).
    Canvas,
    /// A UI graphic: drawn, and a raycast target when it says so (`UI::Graphic`).
    Graphic,
    /// Draws into the list but takes no touches (meshes, custom drawing).
    Drawable,
    /// Shrinks its subtree's drawing while held (`UI::Button`).
    Pressable,
};

/// A behaviour attached to a scene object. The object owns it; the world calls its
/// lifecycle hooks in this order:
///   Awake          when it is created on an active object (or when its object first becomes
///                  active); in a scene being built, after the whole scene exists
///   OnEnable       each time it becomes shown (object active in hierarchy and enabled)
///   Start          once, before its first Update
///   Update, LateUpdate   every frame while shown
///   OnDisable      each time it stops being shown, and before OnDestroy
///   OnDestroy      once, when it or its object is destroyed (only if Awake ran)
///   OnApplicationPause(bool)   when the app goes to the background and comes back
/// Delayed calls, coroutines and tweens it starts belong to it: all end when it is destroyed,
/// and coroutines also end when it is hidden. It is never called back after its destruction.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    Engine& GetEngine() const;

    /// Whether the component itself is switched on (its object may still be inactive).
    bool Enabled() const { return _enabled; }
    /// Switches the component on or off, calling OnEnable/OnDisable when that shows or hides it.
    void SetEnabled(bool enabled);
    /// Whether it is shown: enabled, on an object active in the hierarchy, not destroyed.
    bool IsActiveAndEnabled() const { return _shown; }
    /// Whether it (or its object) has been destroyed; it then gets no more calls.
    bool IsDestroyed() const;
    /// Destroys this component alone, after the current frame's updates.
    void DestroySelf();

    /// Calls `method` on this component after `delay` seconds of game time.
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeRepeating(method, delay, 0.0f);
    }
    /// Calls `method` after `delay` seconds and then every `rate` seconds (once if `rate` <= 0).
    template <typename T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        static_assert(std::is_base_of_v<Component, T>);
        assert(dynamic_cast<T*>(this) != nullptr && "Invoke of another class's method");
        T* self = static_cast<T*>(this);
        ScheduleInvoke(
            MethodKey::Of(method), [self, method] { (self->*method)(); }, delay, rate);
    }
    /// Cancels every pending delayed call of this component.
    void CancelInvoke();
    /// Cancels the pending delayed calls of one method.
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeKey(MethodKey::Of(method));
    }
    /// Whether any delayed call of this component is pending.
    bool IsInvoking() const;
    /// Whether a delayed call of `method` is pending.
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingKey(MethodKey::Of(method));
    }

    /// Starts a timed sequence owned by this component; refused (with a warning) while the
    /// component is hidden, since hiding would stop it at once.
    CoroutineHandle StartCoroutine(Task task);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    /// The engine's tweens; tweens made for this component's objects end with them.
    TweenManager& Tweens() const;

    /// Expires when the component is freed: lets a callback holder (a button's listeners)
    /// skip a subscriber that is gone without being told.
    std::weak_ptr<const void> Lifetime() const { return _life; }

    /// Its part in drawing and hit tests; components that draw return `Drawable` (or are
    /// graphics) and implement `Draw`.
    virtual CanvasRole GetCanvasRole() const { return CanvasRole::None; }
    /// Adds what it shows to the frame's list; `context` says where its element is. Drawing
    /// only reads state.
    virtual void Draw(DrawList& /*list*/, const DrawContext& /*context*/) const {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class World;
    friend class GameObject;

    void ScheduleInvoke(MethodKey key, std::function<void()> call, float delay, float rate);
    void CancelInvokeKey(MethodKey key);
    bool IsInvokingKey(MethodKey key) const;

    GameObject* _gameObject = nullptr;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
    bool _enabled = true;
    bool _awoken = false;
    bool _shown = false;
    bool _started = false;
    bool _destroyed = false;
};

}  // namespace Tesk::Engine
