/*
 * Builds a named scene and looks up its live roots by a linear scan, where the first match wins.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Tesk::Engine {

Scene::Scene(std::string name) : _name(std::move(name)) {}

// Defined here because deleting the owned roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : _roots) {
        if (!root->IsDestroyed() && root->Name() == name) {
            return root.get();
        }
    }
    return nullptr;
}

}  // namespace Tesk::Engine
