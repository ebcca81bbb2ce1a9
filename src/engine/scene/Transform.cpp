/*
 * Derives matrices and world position and rotation from the local values by recursing through the
 * owner's parents. Nothing is cached, so a change to an ancestor shows at the next read. The
 * setters bring a world value into the parent's space and store it locally.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace Tesk::Engine {

glm::mat4 Transform::LocalMatrix() const {
    // Applied to a point, this scales first, then rotates, then translates.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), LocalPosition);
    m *= glm::mat4_cast(LocalRotation);
    return glm::scale(m, LocalScale);
}

glm::mat4 Transform::WorldMatrix() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Transform* Transform::Parent() const {
    GameObject* parent = _owner->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
    // GLM matrices are column-major, so column 3 is the translation.
    return Vec3(WorldMatrix()[3]);
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* parent = Parent();
    // The w of 1 lets the translation take part: under an unrotated, unscaled parent at (10, 0,
    // 0), world (12, 0, 0) becomes local (2, 0, 0).
    LocalPosition = parent != nullptr
                        ? Vec3(glm::inverse(parent->WorldMatrix()) * Vec4(position, 1.0f))
                        : position;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * LocalRotation : LocalRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    const Transform* parent = Parent();
    LocalRotation = parent != nullptr ? glm::inverse(parent->Rotation()) * rotation : rotation;
}

}  // namespace Tesk::Engine
