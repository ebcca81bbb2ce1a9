#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

/// A bobbing arrow on the tutorial's layer that points at one object: drawn pointing down, it
/// stands above a target in the lower half of the screen and, turned over, below a target in
/// the upper half, so it never runs off the screen. Where that spot is taken by something to
/// keep clear (another lit object, a held die), it tries the other side, then left and right.
class TutorialArrow : public Engine::Component {
public:
    /// Seconds per half bob.
    float AnimSpeed = 0.45f;
    /// Bob height, canvas units, away from the target.
    float YDiff = 30.0f;
    /// From the target's edge to the arrow's tip, canvas units.
    static constexpr float kGap = 16.0f;
    static constexpr Engine::Vec2 kSize{110.0f, 130.0f};
    /// The upright picture, pointing down, and the one on its side, pointing right.
    static constexpr const char* kArt = "teach/arrow";
    static constexpr const char* kSideArt = "teach/arrow_side";

    /// Where the arrow stands, seen from its target.
    enum class Side : uint8_t { Above, Below, Left, Right };

    /// Stands the arrow at the middle of one of the target's edges (`target` is its canvas
    /// rectangle), on the first side whose spot is on the canvas and clear of `keepClear`
    /// (the first on the canvas when none is), and starts the bob.
    void PointTo(const Engine::Rect& target, const std::vector<Engine::Rect>& keepClear = {});
    /// Whether it stands below its target, turned over.
    bool PointsUp() const { return _side == Side::Below; }
    Side StandsAt() const { return _side; }
    /// The canvas rectangle the arrow sweeps over as it bobs.
    Engine::Rect Footprint() const { return _footprint; }

protected:
    void OnDisable() override;

private:
    void PointAnim();

    float _initialY = 0.0f;
    Side _side = Side::Above;
    Engine::Rect _footprint{};
    Engine::TweenHandle _bob;
};

/// Makes an arrow on `layer` (a stretched element over the canvas).
TutorialArrow& BuildTutorialArrow(Engine::World& world, Engine::GameObject& layer);

}  // namespace Tesk::App
