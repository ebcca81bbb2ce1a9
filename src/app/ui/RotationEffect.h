#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Tesk::App {

/// Spins its element about the axis facing the viewer at a steady speed: a light turning
/// behind a reward, a wheel's idle turn. Frame-rate independent; it stops with its element.
class RotationEffect : public Engine::Component {
public:
    /// Degrees per second.
    int32_t RotationSpeed = 30;
    /// Clockwise as the player sees it (negative angles about z).
    bool isClockWise = true;

protected:
    void Update() override;
};

}  // namespace Tesk::App
