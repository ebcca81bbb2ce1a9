#include "app/ui/RotationEffect.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace Tesk::App {

void RotationEffect::Update() {
    const float speed = static_cast<float>(isClockWise ? -RotationSpeed : RotationSpeed);
    const float degrees = speed * GetEngine().GetTime().DeltaTime();
    Engine::Transform& transform = GetGameObject().GetTransform();
    // Turned about the parent's z axis, so a tilted element keeps its tilt while it spins.
    transform.LocalRotation =
        glm::angleAxis(glm::radians(degrees), Engine::Vec3(0.0f, 0.0f, 1.0f)) *
        transform.LocalRotation;
    if (RotationSpeed != 0) {
        GetEngine().NoteAmbientMotion();
    }
}

}  // namespace Tesk::App
