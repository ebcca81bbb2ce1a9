#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

/// A bobbing arrow on the tutorial's layer that points at one object: drawn pointing down, it
/// stands above a target in the lower half of the screen and, turned over, below a target in
/// the upper half, so it never runs off the screen.
class TutorialArrow : public Engine::Component {
public:
    /// Seconds per half bob.
    float AnimSpeed = 0.45f;
    /// Bob height, canvas units, away from the target.
    float YDiff = 30.0f;
    /// From the target's edge to the arrow's tip, canvas units.
    static constexpr float kGap = 16.0f;
    static constexpr Engine::Vec2 kSize{110.0f, 130.0f};

    /// Stands the arrow at the target's horizontal centre, just beyond its upper or lower edge
    /// (`target` is its canvas rectangle), and starts the bob.
    void PointTo(const Engine::Rect& target);
    /// Whether it stands below its target, turned over.
    bool PointsUp() const { return _up; }

protected:
    void OnDisable() override;

private:
    void PointAnim();

    float _initialY = 0.0f;
    bool _up = false;
    Engine::TweenHandle _bob;
};

/// Makes an arrow on `layer` (a stretched element over the canvas).
TutorialArrow& BuildTutorialArrow(Engine::World& world, Engine::GameObject& layer);

}  // namespace Tesk::App
