#pragma once

#include "app/match/MatchViews.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Text;
}

namespace Tesk::Engine {
class Animator;
}  // namespace Tesk::Engine

namespace Tesk::App {

/// The Yatzy celebration: light rays turning behind the word, bursts of sparks and the big
/// word itself, one keyframed clip named "animation" of `kLength` seconds. It takes no touches,
/// so the match under it stays playable; the match waits for it before passing the turn.
class YatzyCelebration : public Engine::Component, public ICelebration {
public:
    static constexpr const char* kClip = "animation";
    static constexpr float kLength = 3.333f;
    static constexpr float kShrinkTime = 0.2f;
    static constexpr int kRays = 8;
    static constexpr int kSparks = 10;

    /// `word` shows the variant's own name for the roll ("Yatzy" or "Yahtzee"), the one of the
    /// match `store` holds (Yatzy without one).
    explicit YatzyCelebration(Engine::Animator& animator, UI::Text* word = nullptr,
                              const Save::SaveGame* store = nullptr)
        : _animator(animator), _word(word), _store(store) {}

    void PlayYatzyAnim() override;
    /// The clip, as the builder gives it to the animator.
    static Engine::AnimationClip MakeClip();

private:
    void DisableYatzyAnim();

    Engine::Animator& _animator;
    UI::Text* _word = nullptr;
    const Save::SaveGame* _store = nullptr;
};

/// Builds the celebration under `canvas`, hidden until played.
YatzyCelebration& BuildYatzyCelebration(Engine::World& world, Engine::GameObject& canvas,
                                        const Save::SaveGame* store);

}  // namespace Tesk::App
