#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tesk::Engine {

class Scene;
class World;

/// A node of the scene: a name, a transform, components and child objects. Objects are made
/// by the world (`World::CreateObject`); a parent owns its children and a scene owns its root
/// objects, so destroying an object destroys its subtree. Destruction is deferred: the object
/// stops receiving calls at once and is freed after the current frame's updates.
class GameObject {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    /// Only the world creates objects.
    GameObject(World& world, std::string name, Passkey);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// A label shared by objects of one role ("ScoreCard"), found with `World::FindWithTag`;
    /// empty for none.
    std::string Tag;
    bool CompareTag(std::string_view tag) const { return !tag.empty() && Tag == tag; }
    World& GetWorld() const { return *_world; }
    Engine& GetEngine() const;
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    /// The parent, or none for a root object.
    GameObject* Parent() const { return _parent; }
    /// Moves this object under `parent` (none: to the roots of its scene), keeping its local
    /// transform, as the last child.
    void SetParent(GameObject* parent);
    size_t ChildCount() const { return _children.size(); }
    GameObject& GetChild(size_t index) const { return *_children.at(index); }
    /// Position among its siblings; later siblings draw on top.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at a relative path of names ("Panel/PlayButton"), skipping destroyed ones.
    GameObject* Find(std::string_view path) const;
    /// Names from the root down, separated by '/'.
    std::string Path() const;
    /// The scene whose hierarchy holds this object.
    Scene& GetScene() const;

    /// Whether this object itself is switched on.
    bool ActiveSelf() const { return _activeSelf; }
    /// Whether it and every ancestor are switched on (and it is not destroyed).
    bool ActiveInHierarchy() const { return _activeInHierarchy && !_destroyed; }
    /// Switches the object on or off; its shown components get OnEnable/OnDisable.
    void SetActive(bool active);

    /// Creates a component of type T on this object; see `Component` for when Awake runs.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// The first component of type T (or derived from it), if any.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    /// The first component of type T on this object or below it, depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (_destroyed || (!includeInactive && !ActiveInHierarchy())) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    /// Every component of type T on this object and below it, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// The first component of type T on this object or above it.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->_parent) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// Every component of this object, in the order they were added.
    std::vector<Component*> Components() const;
    /// Calls `f(Component&)` for each live component, in the order added, without a copy.
    template <typename F>
    void ForEachComponent(F&& f) const {
        for (const auto& c : _components) {
            if (!c->_destroyed) {
                f(*c);
            }
        }
    }

    /// Destroys this object and its subtree after the current frame's updates. From now on
    /// none of their components is called, and their delayed calls, coroutines and tweens end.
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    /// Keeps this object's whole hierarchy (from its root) across scene changes.
    void DontDestroyOnLoad();

private:
    friend class World;
    friend class Scene;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (_destroyed || (!includeInactive && !ActiveInHierarchy())) {
            return;
        }
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->_destroyed) {
                out.push_back(t);
            }
        }
        for (const auto& child : _children) {
            child->CollectInChildren(out, includeInactive);
        }
    }

    World* _world;
    std::string _name;
    Transform _transform;
    GameObject* _parent = nullptr;
    /// Set on root objects only: the scene whose root list owns this object.
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
};

}  // namespace Tesk::Engine
