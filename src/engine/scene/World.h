#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/signal/Signal.h"

namespace Tesk::Engine {

class Engine;

/// Builds the content of a scene: creates its objects and components in the world.
using SceneBuilder = std::function<void(World&)>;

/// The object store and the scene manager. It owns every object (through the active scene
/// and the kept scene), runs their lifecycle hooks, applies destruction after the frame's
/// updates and switches scenes between frames. Scenes are made by builders registered by
/// name; a switch destroys the active scene's objects and builds the new scene, while
/// objects marked kept survive.
class World {
public:
    explicit World(Engine& engine);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Engine& GetEngine() const { return _engine; }

    /// Creates an object at the roots of the active scene, or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Creates an object and lets `build` fill it (components, children) before any of them
    /// gets Awake: the way to make a prefab whose components find each other in Awake.
    GameObject& Instantiate(std::string name, const std::function<void(GameObject&)>& build,
                            GameObject* parent = nullptr);

    /// The object at `path` ("Canvas/PlayButton") from the roots of the active scene, then of
    /// the kept scene; inactive objects are found too, destroyed ones are not.
    GameObject* Find(std::string_view path) const;
    /// The first component of type T in the loaded scenes, skipping destroyed ones.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const Scene* scene : {_active.get(), _kept.get()}) {
            for (const auto& root : scene->_roots) {
                if (root->_destroyed) {
                    continue;
                }
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) {
                    return t;
                }
            }
        }
        return nullptr;
    }

    /// Every component of type T in the loaded scenes, active scene first, each in hierarchy
    /// order; destroyed ones are skipped.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Scene* scene : {_active.get(), _kept.get()}) {
            for (const auto& root : scene->_roots) {
                if (!root->_destroyed) {
                    root->CollectInChildren(out, includeInactive);
                }
            }
        }
        return out;
    }
    /// The first object active in the hierarchy whose tag is `tag`, in hierarchy order.
    GameObject* FindWithTag(std::string_view tag) const;
    /// Every object active in the hierarchy whose tag is `tag`, in hierarchy order.
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

    /// Registers the builder of scene `name`; `loadFrames` is how many frames a background
    /// load takes to reach 0.9 (0: it gets there in the first frame).
    void RegisterScene(std::string name, SceneBuilder builder, int32_t loadFrames = 3);
    bool HasScene(std::string_view name) const;
    /// Replaces the active scene with `name` between this frame and the next. An unknown
    /// name is logged and ignored.
    void LoadScene(std::string_view name);
    /// Starts loading `name` in the background; none (and a logged error) for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    /// Whether a scene change is queued or a background load is under way.
    bool IsLoading() const { return !_pendingLoad.empty() || !_asyncLoads.empty(); }
    Scene& ActiveScene() const { return *_active; }
    /// The scene that holds the objects kept across scene changes.
    Scene& KeptScene() const { return *_kept; }
    /// Raised after a scene switch with the previous and the new active scene.
    Signal<const Scene&, const Scene&> ActiveSceneChanged;

    /// Frame phases, called by the engine in this order.
    void ApplySceneChanges();
    void RunStartAndUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    /// Tells every awake component on an active object that the app paused or resumed.
    void BroadcastApplicationPause(bool paused);
    /// Destroys every object of both scenes with their hooks; the engine calls it on exit.
    void Shutdown();

    /// Objects alive in both scenes, destroyed-but-not-freed ones excluded.
    size_t ObjectCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct SceneEntry {
        SceneBuilder builder;
        int32_t loadFrames;
    };

    // Lifecycle, used by GameObject and Component.
    void OnAttached(Component& component);
    void RefreshActivation(GameObject& object);
    void Show(Component& component);
    void Hide(Component& component);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    void EndBatch();
    void AwakenTree(GameObject& object);

    void SwitchTo(const std::string& name);
    void DestroyAll(Scene& scene);
    void TearDown(GameObject& object, bool disable);
    void Collect(std::vector<Component*>& out) const;
    /// Objects active in the hierarchy tagged `tag`, up to `limit` of them.
    std::vector<GameObject*> Tagged(std::string_view tag, size_t limit) const;

    Engine& _engine;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _kept;
    std::map<std::string, SceneEntry, std::less<>> _scenes;
    std::string _pendingLoad;
    std::deque<std::shared_ptr<AsyncOperation>> _asyncLoads;
    std::vector<GameObject*> _pendingObjects;
    std::vector<Component*> _pendingComponents;
    std::vector<Component*> _frameComponents;
    int _batchDepth = 0;
};

}  // namespace Tesk::Engine
