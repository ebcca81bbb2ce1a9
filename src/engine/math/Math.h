#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tesk::Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quaternion = glm::quat;
/// A colour as red, green, blue and alpha in [0, 1].
using Color = glm::vec4;

/// Euler angles in degrees to a rotation, applied about Z, then X, then Y: the order our
/// content was authored in, so that a single-axis angle reads back as written.
Quaternion EulerToQuaternion(const Vec3& degrees);

/// The inverse of `EulerToQuaternion`, each angle in [0, 360).
Vec3 QuaternionToEuler(const Quaternion& rotation);

/// `degrees` wrapped into [0, 360).
float Repeat360(float degrees);

/// The signed difference `to - from` wrapped into [-180, 180]: the short way round.
float DeltaAngle(float from, float to);

/// Whether two rotations turn every vector the same way (q and -q are the same rotation).
bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f);

}  // namespace Tesk::Engine
