#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Tesk::Engine {
class Animator;
}

namespace Tesk::App {

/// The short burst where a score lands: a ring that opens and fades, a glow and six sparks,
/// played once by the `Animator` on the effect's object from its clip `_animation`.
class ScoreEffect : public Engine::Component {
public:
    /// The effect's clip name.
    std::string _animation = "animation";
    /// How long the burst lasts, in seconds.
    static constexpr float kLength = 0.6f;

    /// Moves the effect to `pos` (world units, as `GetScorePos` gives) and plays it once.
    void Play(Engine::Vec3 pos);

    void Awake() override;

private:
    Engine::Animator* _skeleton = nullptr;
};

/// Builds the effect's object under `parent` (hidden art until played) and returns it.
ScoreEffect& BuildScoreEffect(Engine::World& world, Engine::GameObject& parent);

}  // namespace Tesk::App
