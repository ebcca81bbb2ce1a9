#pragma once

#include <functional>
#include <vector>

#include "core/math/Random.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Tesk::Engine {

/// How a shake moves.
struct ShakeOptions {
    /// Largest offset on each axis.
    Vec3 Strength{1.0f};
    /// Direction changes per second.
    int32_t Vibrato = 10;
    /// How far, in degrees (0 to 180), each new direction may stray from straight back.
    float Randomness = 90.0f;
    /// Let the offsets shrink to nothing towards the end.
    bool FadeOut = true;
};

/// Shakes a value around where it was when the shake started, passing through a zig-zag of
/// random offsets drawn from the engine's seeded random source, and ends exactly on the
/// starting value.
class ShakeTween : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    ShakeTween(const GameObject* target, const Component* owner, Getter get, Setter set,
               float duration, const ShakeOptions& options, Random& random);

    /// The offsets the shake passes through, start and end (both zero) included.
    const std::vector<Vec3>& Points() const { return _points; }

protected:
    void Begin() override;
    void Apply(float eased, int32_t loop, bool backward) override;

private:
    Getter _get;
    Setter _set;
    ShakeOptions _options;
    Random& _random;
    Vec3 _origin{0.0f};
    std::vector<Vec3> _points;
};

}  // namespace Tesk::Engine
