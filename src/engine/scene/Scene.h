#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tesk::Engine {

class GameObject;

/// One loaded scene: a name and the root objects it owns. The world holds the active scene
/// and a second one for objects kept across scene changes.
class Scene {
public:
    explicit Scene(std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    size_t RootCount() const { return _roots.size(); }
    GameObject& GetRoot(size_t index) const { return *_roots.at(index); }
    /// The root object named `name` that is not destroyed, if any.
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Tesk::Engine
