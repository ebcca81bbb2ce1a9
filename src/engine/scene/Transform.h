#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/Math.h"

namespace Tesk::Engine {

class GameObject;

/// Where an object is: position, rotation and scale relative to its parent. Every object has
/// exactly one; the hierarchy itself (parent, children) lives on the object.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    Vec3 LocalPosition{0.0f};
    Quaternion LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 LocalScale{1.0f};

    /// The local rotation as Euler angles in degrees, each in [0, 360).
    Vec3 LocalEulerAngles() const { return QuaternionToEuler(LocalRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { LocalRotation = EulerToQuaternion(degrees); }

    /// Parent-relative translation, rotation and scale as one matrix.
    glm::mat4 LocalMatrix() const;
    /// Local to world, through every ancestor.
    glm::mat4 WorldMatrix() const;

    /// World position.
    Vec3 Position() const;
    /// Moves the object so its world position is `position`.
    void SetPosition(const Vec3& position);
    /// World rotation.
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    /// World rotation as Euler angles in degrees.
    Vec3 EulerAngles() const { return QuaternionToEuler(Rotation()); }

    /// The parent's transform, or none for a root object.
    Transform* Parent() const;
    GameObject& GetGameObject() const { return *_owner; }

private:
    GameObject* _owner;
};

}  // namespace Tesk::Engine
