#include "engine/math/Math.h"

#include <cmath>

namespace Tesk::Engine {

Quaternion EulerToQuaternion(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 QuaternionToEuler(const Quaternion& rotation) {
    // glm matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: Y and Z turn about the same axis, so Z takes none of it.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod of a tiny negative can round up to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float from, float to) {
    float d = Repeat360(to - from);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
    return std::abs(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) < tolerance;
}

}  // namespace Tesk::Engine
