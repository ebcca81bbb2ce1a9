/*
 * Owns the active and the kept scene, runs the component hooks, and applies destruction and scene
 * switches late. Attaching, moving or switching objects leads to Show and Hide, whose
 * per-component flags keep OnEnable and OnDisable paired; inside a batch the hooks wait for the
 * outermost EndBatch. Destroying only marks and queues, and FlushDestroyed frees, which keeps the
 * pointers gathered for a frame's hooks valid. Flushing and ApplySceneChanges therefore belong
 * outside the frame loops.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/log/Log.h"
#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

// A teardown hook that keeps creating objects must not hang a scene change.
constexpr int kMaxTeardownPasses = 64;

bool Callable(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyed();
}

// Hooks may add components or children and so reallocate the list being walked; iterating a copy
// of the pointers avoids that. Entries added meanwhile are not visited by that loop.
std::vector<Component*> Snapshot(const std::vector<std::unique_ptr<Component>>& components) {
    std::vector<Component*> out;
    out.reserve(components.size());
    for (const auto& c : components) {
        out.push_back(c.get());
    }
    return out;
}

std::vector<GameObject*> Snapshot(const std::vector<std::unique_ptr<GameObject>>& objects) {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (const auto& o : objects) {
        out.push_back(o.get());
    }
    return out;
}

}  // namespace

World::World(Engine& engine)
    : _engine(engine),
      _active(std::make_unique<Scene>("")),
      _kept(std::make_unique<Scene>("DontDestroyOnLoad")) {}

World::~World() {
    // Teardown hooks run while both scenes still exist. They also reach `_engine`, which must
    // still be usable at this point.
    Shutdown();
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), GameObject::Passkey{});
    GameObject& ref = *object;
    if (parent != nullptr) {
        ref._parent = parent;
        // Copying the flag is enough here: the new object has no components yet, so there are no
        // hooks for RefreshActivation to run.
        ref._activeInHierarchy = parent->_activeInHierarchy;
        // A child made during its parent's teardown goes with the parent.
        ref._destroyed = parent->_destroyed;
        parent->_children.push_back(std::move(object));
    } else {
        ref._scene = _active.get();
        _active->_roots.push_back(std::move(object));
    }
    return ref;
}

GameObject& World::Instantiate(std::string name, const std::function<void(GameObject&)>& build,
                               GameObject* parent) {
    // While the depth is above zero, attached components are stored but not awoken, so Awake first
    // runs when `build` has finished the whole subtree.
    ++_batchDepth;
    GameObject& object = CreateObject(std::move(name), parent);
    build(object);
    EndBatch();
    return object;
}

GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        // One root per scene is considered: for "Canvas/Button" the first live "Canvas" of the
        // active scene is searched, then that of the kept scene.
        GameObject* root = scene->FindRoot(path.substr(0, slash));
        if (root == nullptr) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (GameObject* found = root->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    const std::vector<GameObject*> found = Tagged(tag, 1);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    return Tagged(tag, SIZE_MAX);
}

std::vector<GameObject*> World::Tagged(std::string_view tag, size_t limit) const {
    std::vector<GameObject*> out;
    // Visits parents before children. The lambda receives itself as `self` in order to recurse,
    // and once `limit` is reached each further node returns at once.
    auto walk = [&](auto& self, GameObject& node) -> void {
        // Inactive objects are not found, and neither is anything below them.
        if (out.size() >= limit || !node.ActiveInHierarchy()) {
            return;
        }
        if (node.CompareTag(tag)) {
            out.push_back(&node);
        }
        for (const auto& child : node._children) {
            self(self, *child);
        }
    };
    if (tag.empty()) {
        return out;
    }
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        for (const auto& root : scene->_roots) {
            walk(walk, *root);
        }
    }
    return out;
}

// --- Lifecycle ---------------------------------------------------------------------------

void World::OnAttached(Component& component) {
    GameObject& object = component.GetGameObject();
    if (object._destroyed) {
        // Marked but not queued: the component is freed together with its object and never awakes.
        component._destroyed = true;
        return;
    }
    // The component stays un-awoken; EndBatch or a later RefreshActivation picks it up.
    if (_batchDepth > 0 || !object.ActiveInHierarchy()) {
        return;
    }
    // Set before the hook, so that an Awake which switches its own object off and on doesn't run a
    // second time through RefreshActivation.
    component._awoken = true;
    component.Awake();
    Show(component);
}

// The gate for OnEnable. `_shown` means OnEnable has run without its OnDisable, so repeated calls
// do nothing. Every condition is tested here because the Awake just before may have disabled or
// destroyed the component.
void World::Show(Component& c) {
    if (c._shown || !c._awoken || !c._enabled || c.IsDestroyed() ||
        !c._gameObject->ActiveInHierarchy() || _batchDepth > 0) {
        return;
    }
    c._shown = true;
    c.OnEnable();
}

void World::Hide(Component& c) {
    if (!c._shown) {
        return;
    }
    c._shown = false;
    c.OnDisable();
    // Anything started from OnDisable stops too.
    _engine.GetCoroutines().StopAll(c);
}

void World::RefreshActivation(GameObject& object) {
    std::vector<GameObject*> changed;
    auto update = [&changed](auto& self, GameObject& node) -> void {
        const bool should =
            node._activeSelf && (node._parent == nullptr || node._parent->_activeInHierarchy);
        // Everything below derives from this flag, so an unchanged result ends the walk. Switching
        // off a parent leaves the subtree of a child that was already off untouched.
        if (should == node._activeInHierarchy) {
            return;
        }
        node._activeInHierarchy = should;
        changed.push_back(&node);
        for (const auto& child : node._children) {
            self(self, *child);
        }
    };
    update(update, object);
    // Only the flags are updated during a batch; the walk in EndBatch runs the hooks they call
    // for.
    if (_batchDepth > 0) {
        return;
    }
    // Every flag is settled before any hook runs, so a parent's OnEnable sees its children
    // active.
    for (GameObject* node : changed) {
        if (node->_destroyed) {
            continue;
        }
        for (Component* c : Snapshot(node->_components)) {
            // Read anew for each component, as an earlier hook may have switched the object again.
            if (node->ActiveInHierarchy()) {
                if (!c->_awoken && !c->IsDestroyed()) {
                    c->_awoken = true;
                    c->Awake();
                }
                Show(*c);
            } else {
                Hide(*c);
            }
        }
    }
}

void World::EndBatch() {
    // Batches nest, and only the outermost one runs the hooks. The depth is already zero by then,
    // so an Awake that calls Instantiate completes its own batch.
    if (--_batchDepth > 0) {
        return;
    }
    // Both scenes are walked in full, because code in the batch may have attached to or switched
    // any object. Components already settled are skipped by their `_awoken` and `_shown` flags.
    for (Scene* scene : {_active.get(), _kept.get()}) {
        for (GameObject* root : Snapshot(scene->_roots)) {
            AwakenTree(*root);
        }
    }
}

void World::AwakenTree(GameObject& object) {
    if (object._destroyed) {
        return;
    }
    const bool active = object.ActiveInHierarchy();
    for (Component* c : Snapshot(object._components)) {
        if (!active) {
            // Catches objects switched off during the batch, for which RefreshActivation returned
            // before its hooks.
            Hide(*c);
            continue;
        }
        if (!c->_awoken && !c->IsDestroyed()) {
            c->_awoken = true;
            c->Awake();
        }
        Show(*c);
    }
    for (GameObject* child : Snapshot(object._children)) {
        AwakenTree(*child);
    }
}

void World::MarkDestroyed(GameObject& object) {
    if (object._destroyed) {
        return;
    }
    auto mark = [this](auto& self, GameObject& node) -> void {
        node._destroyed = true;
        for (const auto& c : node._components) {
            _engine.ForgetComponent(*c);
        }
        _engine.ForgetObject(node);
        for (const auto& child : node._children) {
            self(self, *child);
        }
    };
    mark(mark, object);
    // Only the top is queued, since freeing it frees the subtree it owns.
    _pendingObjects.push_back(&object);
}

void World::MarkDestroyed(Component& component) {
    if (component.IsDestroyed()) {
        return;
    }
    component._destroyed = true;
    _engine.ForgetComponent(component);
    // Queued rather than freed, because the call may come from one of the component's own hooks.
    _pendingComponents.push_back(&component);
}

// Makes one kind of call per pass: OnDisable when `disable` is set, otherwise OnDestroy.
// Components never shown or never awoken get no matching call, and clearing the flag before the
// hook prevents a repeat.
void World::TearDown(GameObject& object, bool disable) {
    for (Component* c : Snapshot(object._components)) {
        if (disable && c->_shown) {
            c->_shown = false;
            c->OnDisable();
        } else if (!disable && c->_awoken) {
            c->_awoken = false;
            c->OnDestroy();
        }
    }
    for (GameObject* child : Snapshot(object._children)) {
        TearDown(*child, disable);
    }
}

void World::FlushDestroyed() {
    // Hooks run below may destroy more, so this repeats until both queues stay empty. Each queue
    // is swapped out before it is walked, which lets new marks be appended without disturbing the
    // loop.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        for (Component* c : std::exchange(_pendingComponents, {})) {
            GameObject& object = c->GetGameObject();
            if (object._destroyed) {
                continue;  // the object's own teardown covers it
            }
            if (c->_shown) {
                c->_shown = false;
                c->OnDisable();
            }
            if (c->_awoken) {
                c->_awoken = false;
                c->OnDestroy();
            }
            std::erase_if(object._components, [c](const auto& p) { return p.get() == c; });
        }
        // Only the topmost destroyed object of each subtree is freed; its subtree goes with it.
        std::vector<GameObject*> roots;
        for (GameObject* o : std::exchange(_pendingObjects, {})) {
            // If a panel and its button are both queued, the button's parent is destroyed, so only
            // the panel is kept. Keeping both could touch the button after the panel had freed it.
            if (o->_parent == nullptr || !o->_parent->_destroyed) {
                roots.push_back(o);
            }
        }
        // Across all objects of this round, each OnDisable runs before the first OnDestroy, and
        // nothing is freed until both passes are over.
        for (GameObject* o : roots) {
            TearDown(*o, true);
        }
        for (GameObject* o : roots) {
            TearDown(*o, false);
        }
        for (GameObject* o : roots) {
            std::erase_if(o->Siblings(), [o](const auto& p) { return p.get() == o; });
        }
    }
}

// --- Frames ------------------------------------------------------------------------------

void World::Collect(std::vector<Component*>& out) const {
    // This order is the call order of the frame hooks: an object's components, then its children,
    // with the active scene before the kept one. An inactive node cuts off its whole subtree.
    auto walk = [&out](auto& self, const GameObject& node) -> void {
        if (!node.ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : node._components) {
            if (Callable(*c)) {
                out.push_back(c.get());
            }
        }
        for (const auto& child : node._children) {
            self(self, *child);
        }
    };
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        for (const auto& root : scene->_roots) {
            walk(walk, *root);
        }
    }
}

void World::RunStartAndUpdate() {
    _frameComponents.clear();
    Collect(_frameComponents);
    // Components are freed only by FlushDestroyed, so the snapshot stays valid; the flags
    // tell which ones were hidden or destroyed by an earlier hook this frame.
    for (Component* c : _frameComponents) {
        if (!c->_started && Callable(*c)) {
            c->_started = true;
            c->Start();
        }
    }
    // `_started` is checked again because a component hidden by another's Start misses its own; if
    // shown again before this loop, it must wait for Start in the next frame.
    for (Component* c : _frameComponents) {
        if (c->_started && Callable(*c)) {
            c->Update();
        }
    }
}

void World::RunLateUpdate() {
    _frameComponents.clear();
    Collect(_frameComponents);
    for (Component* c : _frameComponents) {
        // Components that appeared during Update have not started yet, so they are left out until
        // a later frame starts them.
        if (c->_started && Callable(*c)) {
            c->LateUpdate();
        }
    }
}

void World::BroadcastApplicationPause(bool paused) {
    _frameComponents.clear();
    Collect(_frameComponents);
    for (Component* c : _frameComponents) {
        // `_started` is not required here, so this call can reach a component before its Start.
        if (Callable(*c)) {
            c->OnApplicationPause(paused);
        }
    }
}

size_t World::ObjectCount() const {
    auto count = [](auto& self, const GameObject& node) -> size_t {
        // Inactive objects count; a destroyed one is left out with its subtree.
        if (node._destroyed) {
            return 0;
        }
        size_t n = 1;
        for (const auto& child : node._children) {
            n += self(self, *child);
        }
        return n;
    };
    size_t n = 0;
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        for (const auto& root : scene->_roots) {
            n += count(count, *root);
        }
    }
    return n;
}

// --- Scenes ------------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder, int32_t loadFrames) {
    // Registering a name again replaces its builder and frame count.
    _scenes.insert_or_assign(std::move(name), SceneEntry{std::move(builder), loadFrames});
}

bool World::HasScene(std::string_view name) const {
    return _scenes.contains(name);
}

void World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        return;
    }
    // Only the name is noted, so the caller's scene lives on until ApplySceneChanges. A second
    // request before then replaces the first.
    _pendingLoad = std::string(name);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    _asyncLoads.push_back(op);
    return op;
}

void World::ApplySceneChanges() {
    if (!_pendingLoad.empty()) {
        // The request is cleared before the switch, so a LoadScene made by the new scene's builder
        // or Awake is kept for the next call.
        SwitchTo(std::exchange(_pendingLoad, {}));
    }
    if (_asyncLoads.empty()) {
        return;
    }
    // Only the front operation advances, one step per call, so one held back by
    // AllowSceneActivation also holds those behind it. The local pointer keeps it alive after it
    // leaves the queue.
    std::shared_ptr<AsyncOperation> op = _asyncLoads.front();
    const int32_t frames = _scenes.find(op->_sceneName)->second.loadFrames;
    // Counting from 0 with `loadFrames` 2, progress goes to 0.45 and then 0.9, and the third call
    // may activate. A frame count of 0 skips this branch and its division.
    if (op->_framesLoaded < frames) {
        ++op->_framesLoaded;
        op->_progress = 0.9f * static_cast<float>(op->_framesLoaded) / static_cast<float>(frames);
    } else if (op->_progress < 0.9f) {
        // Covers scenes with no frames to count, and a division that rounded to just under 0.9.
        op->_progress = 0.9f;
    } else if (op->AllowSceneActivation) {
        _asyncLoads.pop_front();
        SwitchTo(op->_sceneName);
        // Completion is reported after the switch, so listeners find the new scene active.
        op->_progress = 1.0f;
        op->_done = true;
        op->Completed.Emit();
    }
}

void World::SwitchTo(const std::string& name) {
    FlushDestroyed();
    // Done while `_active` is still the old scene: roots created by teardown hooks join it and are
    // torn down too, instead of leaking into the new one.
    DestroyAll(*_active);
    // The old scene outlives the switch so that ActiveSceneChanged can pass it on; its objects are
    // gone by then.
    std::unique_ptr<Scene> previous = std::exchange(_active, std::make_unique<Scene>(name));
    // The builder runs as a batch, so no Awake runs before the whole scene is built.
    ++_batchDepth;
    _scenes.find(name)->second.builder(*this);
    EndBatch();
    ActiveSceneChanged.Emit(*previous, *_active);
}

void World::DestroyAll(Scene& scene) {
    // OnDisable or OnDestroy may create new roots, which the next pass destroys.
    for (int pass = 0; !scene._roots.empty(); ++pass) {
        if (pass == kMaxTeardownPasses) {
            Log::Error("Scene '" + scene._name + "' keeps creating objects while torn down");
            // Marking makes the engine forget these objects. They are then freed without OnDisable
            // or OnDestroy, which ends the cycle; the queues are emptied first as they would point
            // at freed objects.
            for (GameObject* root : Snapshot(scene._roots)) {
                MarkDestroyed(*root);
            }
            _pendingObjects.clear();
            _pendingComponents.clear();
            scene._roots.clear();
            break;
        }
        for (GameObject* root : Snapshot(scene._roots)) {
            MarkDestroyed(*root);
        }
        FlushDestroyed();
    }
}

void World::Shutdown() {
    // Waiting loads are dropped before teardown. The kept scene goes last, so hooks in the active
    // scene can still reach its objects. A second call finds nothing left to destroy.
    _pendingLoad.clear();
    _asyncLoads.clear();
    FlushDestroyed();
    DestroyAll(*_active);
    DestroyAll(*_kept);
}

}  // namespace Tesk::Engine
