/*
 * Keeps the object tree consistent while nodes are moved, reordered, switched and looked up.
 * Between calls a node sits in one owning list, its parent's children or, for a root, its scene's
 * roots, and Siblings() picks that list for the methods that move or reorder it. Changes of parent
 * or of the active switch end in World::RefreshActivation, which updates the cached activity and
 * runs the hooks. Destruction and newly attached components are handed to the world too.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "core/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Tesk::Engine {

GameObject::GameObject(World& world, std::string name, Passkey)
    : _world(&world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::GetEngine() const {
    return _world->GetEngine();
}

// Relies on exactly one link being set: a child has `_parent`, a root has `_scene`. The result
// follows the current links, so it names another list once `_parent` changes.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent != nullptr ? _parent->_children : _scene->_roots;
}

Scene& GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    return *root->_scene;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == _parent || _destroyed) {
        return;
    }
    for (const GameObject* p = parent; p != nullptr; p = p->_parent) {
        if (p == this) {
            Log::Error("Cannot parent " + _name + " under its own descendant");
            return;
        }
    }
    if (parent != nullptr && parent->_destroyed) {
        Log::Warning("Cannot parent " + _name + " under a destroyed object");
        return;
    }
    // Both are read before the links change: afterwards Siblings() would name the new list, and a
    // child's own `_scene` is null, so its scene can only be reached through the old root.
    Scene& scene = GetScene();
    auto& from = Siblings();
    const auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& o) { return o.get() == this; });
    // Ownership is taken out first, since erasing a slot that still held the object would delete
    // it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    _parent = parent;
    if (parent != nullptr) {
        _scene = nullptr;
        parent->_children.push_back(std::move(self));
    } else {
        _scene = &scene;
        scene._roots.push_back(std::move(self));
    }
    _world->RefreshActivation(*this);
}

size_t GameObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& siblings = Siblings();
    const size_t from = SiblingIndex();
    // The list holds at least this object, so the subtraction can't wrap. With siblings A B C,
    // moving A to index 9 clamps to 2 and rotates to B C A; moving C to 0 gives C A B.
    const size_t to = std::min(index, siblings.size() - 1);
    if (from < to) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    } else if (to < from) {
        std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from),
                    siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    }
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}

GameObject* GameObject::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    // Several children may share a name, and each is tried in order, so a dead end under the first
    // "Panel" doesn't end the search for "Panel/PlayButton".
    for (const auto& child : _children) {
        if (child->_destroyed || child->_name != head) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child.get();
        }
        if (GameObject* found = child->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _world->RefreshActivation(*this);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    for (const auto& c : _components) {
        if (!c->_destroyed) {
            out.push_back(c.get());
        }
    }
    return out;
}

void GameObject::Destroy() {
    _world->MarkDestroyed(*this);
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    Scene& kept = _world->KeptScene();
    if (root->_scene == &kept || root->_destroyed) {
        return;
    }
    auto& from = root->_scene->_roots;
    const auto it =
        std::find_if(from.begin(), from.end(), [root](const auto& o) { return o.get() == root; });
    // The early return above ensures the two lists differ, so growing the kept list can't
    // invalidate `it`. The erase then drops only the emptied slot.
    kept._roots.push_back(std::move(*it));
    from.erase(it);
    root->_scene = &kept;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set and the component stored before the world hears of it, because OnAttached
    // reads the owner and may run Awake at once.
    c._gameObject = this;
    _components.push_back(std::move(component));
    _world->OnAttached(c);
}

}  // namespace Tesk::Engine
